#pragma once

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace game {

// The rebuild of a scrolled list of rows, one under another (the achievements and the story
// scenes): the old rows go, each new row takes its place in the column, and the scrolled content
// is sized to the rows.

// How the old rows leave; either way they are destroyed at the end of the frame. Taken out, they
// leave the list at once; switched off, they stay in it until then, inactive.
enum class OldRows { TakenOut, SwitchedOff };

void ClearRows(engine::Object& list, OldRows how);

// Row k of the column: rows `step` apart, the first 100 below the list's top, at full scale.
void PlaceRow(engine::Object& row, int k, float step);

// The scrolled content as high as `rows` rows and a margin.
void FitRows(engine::RectTransform& contents, int rows, float step);

}  // namespace game
