void A::g() { f(f(f(
))) ; } } } ) ) f(. -> :: ((()x).f(
"open