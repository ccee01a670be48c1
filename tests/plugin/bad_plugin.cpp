// A library that breaks every rule of a plug-in (built without the plug-in
// rule): it defines NX calls and a kernel call of its own and exports more
// than ufusr. The symbol check must refuse it.
extern "C" {
int UF_fake_call(void)
{
    return 1;
}
int uc6448(void)
{
    return 2;
}
int PK_POINT_create(const double position[3], int *point)
{
    *point = position != nullptr ? 1 : 0;
    return 0;
}
void helper_export(void) {}
void ufusr(char *param, int *retcode, int param_len)
{
    (void)param;
    (void)param_len;
    *retcode = 0;
}
}
