#pragma once
// Numbers as the output writes them: the shortest decimal text that reads
// back as the same single, so a script can check every bit of a figure.

#include <string>

namespace sprintova::slips {

// Appends the shortest text of a finite `value` ("1.50072", "1e-05", "10").
void AppendNumber(std::string& out, float value);
std::string NumberText(float value);

}  // namespace sprintova::slips
