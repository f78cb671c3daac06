class CFoo : public CBar {
public:
    void Bar(int n) const;
};

void CFoo::Bar(int n) const {
    // note
    x = "hello world"; /* multi
 line */
    char c = '\'';
}
