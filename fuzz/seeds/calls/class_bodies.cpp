extern "C" { struct S { public: S() : a(1) { f(); } private: int a; }; }
// The call sits in an inline member body, reached through this->.
template <class T> class Box<T> : B { void h() { this->f(); } };
