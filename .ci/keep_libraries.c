/* Preloaded into the sanitizer test runs only: libraries opened at run time (the GL driver) stay
   mapped until the process ends, so the leak report can name the library a leak is in and the
   suppressions in lsan.supp can match it. Nothing else changes. */
int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
