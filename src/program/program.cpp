#include "program/program.h"

namespace tav {

Program::Program(const Platform& platform)
    : forms::Application(*platform.clock, *platform.host),
      platform_(platform),
      fs_(*platform.paths),
      printer_(platform.printerSink) {}

Program::~Program() = default;

}  // namespace tav
