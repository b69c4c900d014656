#pragma once
// The site's one stylesheet: system fonts, tables that fit a phone's width,
// the charts scaled to the page.

const char* siteStylesheet();
