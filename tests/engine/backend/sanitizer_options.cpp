// Mesa's drivers and D-Bus keep allocations until exit, and the driver is unloaded before LeakSanitizer
// reports, leaving one-frame stacks that no suppression can name. The GL and window tests therefore run
// without leak checks; address and undefined-behaviour checks stay on (the font tests keep leak checks).
extern "C" __attribute__((used)) const char* __asan_default_options() { return "detect_leaks=0"; }
