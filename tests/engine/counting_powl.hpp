#pragma once
// A test program that links counting_powl.cpp counts every powl the engine
// makes.

namespace sprintova::engine {

// The powl calls made so far by this process.
long PowlCalls();

}  // namespace sprintova::engine
