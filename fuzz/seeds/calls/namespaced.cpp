namespace ns { class Foo { public: void Run() { p->f(); } ns::Foo* p; }; void ns::Foo::g(const ns::Foo& r) { auto x = std::make_unique<ns::Foo>(1); x->f(); r.f(); std::vector<Foo> v; v.f(); } }
