// The message library module: its texts are the compiled-in string table (res/strings.txt); the only
// code is the language offset. This build holds English, whose offset is 0.

extern "C" __attribute__((visibility("default"))) int ZbMsgLanguageOffset()
{
    return 0;
}
