/*
 * Searches for a name and adds it in the same walk when it is missing. The nodes live in an array
 * the caller provides; clearing resets just the count, and later adds rewrite the records.
 */
#include "foundation/model/name_tree.h"

#include <cstring>

void initNameTreeBy(NameTree* tree, NameNode* nodes, int capacity)
{
    tree->nodes = nodes;
    tree->capacity = capacity;
    tree->count = 0;
}

void clearNameTree(NameTree* tree)
{
    tree->count = 0;
}

static void fillNode(NameNode* node, const char* name, int index)
{
    memset(node->name, 0, sizeof(node->name));
    strcpy(node->name, name);
    node->index = index;
    node->left = -1;
    node->right = -1;
}

NameTreeResult lookUpNameBy(NameTree* tree, const char* name, int* index)
{
    // Also guarantees that the `strcpy` in `fillNode` fits.
    if (strlen(name) >= NAME_NODE_NAME_SIZE)
        return NAME_TOO_LONG;
    // Remembers the child field where the walk ended, to attach the new node there; null means the
    // tree is empty and the node becomes the root.
    int32_t* link = nullptr;
    if (tree->count > 0) {
        int node = 0;
        while (node >= 0) {
            NameNode* current = &tree->nodes[node];
            int order = strcmp(name, current->name);
            if (order == 0) {
                *index = current->index;
                return NAME_FOUND;
            }
            link = order < 0 ? &current->left : &current->right;
            node = *link;
        }
    }
    // Tested after the search, so known names are still found in a full tree.
    if (tree->count >= tree->capacity)
        return NAME_TREE_FULL;
    int added = tree->count++;
    fillNode(&tree->nodes[added], name, added);
    if (link)
        *link = added;
    *index = added;
    return NAME_ADDED;
}
