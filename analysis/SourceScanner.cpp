/*
 * Renders a handler's context through contextText, reading the bounds by virtual calls.
 */
#include "analysis/SourceScanner.h"

#include "analysis/TokenStream.h"

namespace trovine {

std::string SourceScanner::contextDisplayText() const {
    return contextText(contextStart(), contextEnd(), false);
}

}  // namespace trovine
