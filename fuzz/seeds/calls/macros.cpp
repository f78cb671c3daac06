// Puts f in macro bodies, a message map and a new-expression.
#define CALL(x) f(x
#define TWICE(x) \
    f(x); f(x)
BEGIN_MESSAGE_MAP(CFoo, CWnd)
    ON_COMMAND(ID_F, f)
END_MESSAGE_MAP()
class CFoo { void f(int n) const; void g() { f(1); } };
void CFoo::f(int n) const { p = new f(n); }
