// Calls f through chained, cast, global, this, qualified and nested forms, so finding the
// receiver's type takes different routes.
class CMyDoc : public CDocument
{
public:
    CView* GetView();
    CMyDoc* m_pNext;
};

CMyApp theApp;

void CMyView::OnDraw(CDC* pDC)
{
    CMyDoc* pDoc = GetDocument();
    pDoc->UpdateAllViews(NULL);
    pDoc->GetView()->f(1);
    pDoc->m_pNext->GetView()->f(2);
    ((CView*)pWnd)->f(3);
    CWnd::f();
    ::f(NULL, 0);
    theApp.f();
    this->f(a.b(c).d);
    if (x) f(); else f(f(1));
}
