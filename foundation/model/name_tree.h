#pragma once

#include <cstdint>

// The binary name tree of the shape and skeleton managers. Node i holds the
// i-th name added since the last clear, node 0 is the root; links are node
// indices so that a node keeps its 76-byte record in the managers' blocks.
// The tree is not balanced: names arrive in data order.

enum { NAME_NODE_NAME_SIZE = 64, NAME_NODE_RECORD_SIZE = 76 };

struct NameNode {
    char name[NAME_NODE_NAME_SIZE]; // upper case, '\' as separator
    int32_t index;                  // the object held under the name
    int32_t left;                   // smaller names (byte-wise), -1 none
    int32_t right;                  // larger names, -1 none
};

struct NameTree {
    NameNode* nodes;
    int capacity;
    int count;
};

enum NameTreeResult {
    NAME_FOUND,    // *index is the held object
    NAME_ADDED,    // node `count` took the name with index `count`; the caller loads it
    NAME_TREE_FULL,
    NAME_TOO_LONG  // would not fit a node's name field
};

void initNameTreeBy(NameTree* tree, NameNode* nodes, int capacity);
void clearNameTree(NameTree* tree);

// `name` must already be normalised (upper case, '\'), as the managers do.
NameTreeResult lookUpNameBy(NameTree* tree, const char* name, int* index);
