package a;
class A extends B {
    String s = "a\"b";
    /** doc */
    int f(int x) { return x >> 2; }
}
