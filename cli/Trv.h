// trv: the command-line front end to a Trovine database. It builds and rescans the
// index of source trees and prints what Trovine's lists show: the words of the index
// list, the files of a word, and every occurrence of a word. It uses the same
// application profile, first-run defaults, log file and database files as Trovine.
//
// Standard output carries the results only; messages, and the summary that ends index
// and scan, go to standard error. The exit status is 0 when something was found or
// done, 1 when nothing was found and 2 on an error.
#pragma once

namespace trovine {

// Runs trv with the program's arguments and returns its exit status.
int RunTrv(int argc, char** argv);

}  // namespace trovine
