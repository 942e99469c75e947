// The program's start-up wiring: every routine a subsystem supplies to the
// ones below it (the rows of the services table) and the protocol families
// of the instrument link, installed once before the first window. The
// whole-program test runs the same installation.
#pragma once

namespace brolvex {

void Install_Program_Services();

}  // namespace brolvex
