/*
 * Maps each analysis to its name and back; parsing compares with AnalysisName, so both directions
 * share one spelling.
 */
#include "analysis/Analysis.h"

namespace trovine {

std::string_view AnalysisName(Analysis analysis) {
    return analysis == Analysis::Modern ? "modern" : "classic";
}

std::optional<Analysis> ParseAnalysis(std::string_view name) {
    for (const Analysis analysis : {Analysis::Classic, Analysis::Modern}) {
        if (name == AnalysisName(analysis)) {
            return analysis;
        }
    }
    return std::nullopt;
}

}  // namespace trovine
