// Allocation of model records; the records live until ResetModel.
#pragma once

#include "model/model.h"

ModelNode* NewNode(NodeKind kind);
EntryActionOwner* NewEntryActionOwner();
EntryActionItem* NewEntryActionItem();

// Puts the declarations' cursors back at the start, for a new model.
void ResetCursors();
