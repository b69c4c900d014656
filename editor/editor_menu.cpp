/*
 * Ties the letters T, C, M and L to the editor's four submenus; editorMainMenu returns to its
 * caller once the sysop types Q.
 */
#include "editor/editor_menu.h"

#include "editor/company_menu.h"
#include "editor/editor_dialogue.h"
#include "editor/log_menu.h"
#include "editor/market_menu.h"
#include "editor/trader_menu.h"

void editorMainMenu(EditorState& e) {
  runMenu(e, "Editor menu:", "Editor",
          {{'T', "[T]raders", traderMenu},
           {'C', "[C]ompanies", companyMenu},
           {'M', "[M]arket", marketMenu},
           {'L', "[L]ogs", logMenu}},
          "[Q]uit the editor");
}
