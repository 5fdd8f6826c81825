// The library needs one source until the menu system lands.
