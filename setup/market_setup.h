#pragma once
// The whole setup run at the sysop's console; returns the exit status.

int runMarketSetup();
