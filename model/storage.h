// Allocation of model records; the records live until ResetModel.
#pragma once

#include "model/model.h"

ModelNode* NewNode(NodeKind kind);
EntryActionOwner* NewEntryActionOwner();
EntryActionItem* NewEntryActionItem();
