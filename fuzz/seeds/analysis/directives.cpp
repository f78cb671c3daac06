// Mixes a continued macro, conditionals, number forms and a message map.
#define MAX(a, b) \
    ((a) > (b) ? (a) : (b))
#include "x.h"
#if defined(X) && X >= 0x1F
int v = 0777 + 089;
#endif
BEGIN_MESSAGE_MAP(CFoo, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()
