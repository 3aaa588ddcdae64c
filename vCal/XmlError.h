#pragma once

#include "classlib/Exceptions.h"

namespace vcal {

// XML text that cannot be parsed. The message is the parser's reason, a line
// break, "Line: " and the line number, a line break, and at most the first 40
// characters of the offending source line.
class EXmlParseError : public classlib::Exception {
 public:
  using classlib::Exception::Exception;
};

}  // namespace vcal
