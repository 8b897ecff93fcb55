/*
 * Tests a binary tree of names whose nodes come from an array supplied by the caller. A single
 * lookup either finds a name or adds it in the next unused node, and the links between nodes are
 * array indices, with -1 for no child.
 */
#include "foundation/model/name_tree.h"

#include <gtest/gtest.h>

#include <string>

TEST(NameTree, AddsInDataOrderAndFindsAgain)
{
    NameNode nodes[4];
    NameTree tree;
    initNameTreeBy(&tree, nodes, 4);
    // M becomes the root, C goes to its left, X to its right, and A to the left of C. That uses up
    // all four nodes, so the later lookup of B cannot be added.
    const char* names[] = {"M", "C", "X", "A"};
    for (int i = 0; i < 4; i++) {
        int index = -1;
        EXPECT_EQ(lookUpNameBy(&tree, names[i], &index), NAME_ADDED);
        EXPECT_EQ(index, i);
    }
    EXPECT_EQ(nodes[0].left, 1);
    EXPECT_EQ(nodes[0].right, 2);
    EXPECT_EQ(nodes[1].left, 3);
    for (int i = 0; i < 4; i++) {
        int index = -1;
        EXPECT_EQ(lookUpNameBy(&tree, names[i], &index), NAME_FOUND);
        EXPECT_EQ(index, i);
    }
    int index = -1;
    EXPECT_EQ(lookUpNameBy(&tree, "B", &index), NAME_TREE_FULL);
    EXPECT_EQ(tree.count, 4);
}

TEST(NameTree, ClearStartsAgainAtTheRoot)
{
    NameNode nodes[2];
    NameTree tree;
    initNameTreeBy(&tree, nodes, 2);
    int index;
    lookUpNameBy(&tree, "A", &index);
    lookUpNameBy(&tree, "B", &index);
    clearNameTree(&tree);
    EXPECT_EQ(lookUpNameBy(&tree, "B", &index), NAME_ADDED);
    EXPECT_EQ(index, 0);
    // Node 0 had B as its right child before the clear, so -1 shows that reusing a node also
    // resets its links.
    EXPECT_EQ(nodes[0].right, -1);
    EXPECT_EQ(lookUpNameBy(&tree, "A", &index), NAME_ADDED);
    EXPECT_EQ(index, 1);
}

TEST(NameTree, ComparesBytesUnsignedAndRefusesLongNames)
{
    NameNode nodes[3];
    NameTree tree;
    initNameTreeBy(&tree, nodes, 3);
    int index;
    lookUpNameBy(&tree, "M", &index);
    // Compared as signed chars this byte would be negative and would go to the left of M.
    lookUpNameBy(&tree, "\xB0", &index); // above every ASCII byte
    EXPECT_EQ(nodes[0].right, 1);
    EXPECT_EQ(lookUpNameBy(&tree, std::string(64, 'L').c_str(), &index), NAME_TOO_LONG);
    EXPECT_EQ(lookUpNameBy(&tree, std::string(63, 'L').c_str(), &index), NAME_ADDED);
    EXPECT_EQ(tree.count, 3);
}
