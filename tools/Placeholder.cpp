// The library needs one source until the pack writer lands.
