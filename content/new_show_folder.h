// Where the show maker writes a show: into a new folder beside the target,
// put in the target's place only once it is complete, so that a failed or
// interrupted run leaves an earlier show exactly as it was. A folder the
// maker did not write is never replaced.
#pragma once

#include <string>

// "" when the maker may write a show to `target`: it does not exist, or it
// is an empty folder or a show folder the maker made (slides.txt, images/,
// musik/ and nothing else). Else why not, in words for the organiser.
std::string target_problem(const std::string& target);

// A show being written.
struct NewShowFolder {
  std::string target;  // where it goes
  std::string making;  // the new folder beside it, where it is written first
};

// Makes the new folder beside `target` (a hidden one in the same parent
// folder, so that putting it in place is a rename). False with `problem`
// when it cannot be made.
bool begin_new_show(const std::string& target, NewShowFolder& folder, std::string& problem);

// Puts the complete new folder in the target's place; an earlier show there
// is removed only after that. False with `problem` (and the target as it
// was) when the target may not or cannot be replaced.
bool finish_new_show(NewShowFolder& folder, std::string& problem);

// Removes the new folder with everything in it; the target stays as it was.
void abandon_new_show(NewShowFolder& folder);
