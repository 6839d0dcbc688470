#pragma once

#include <cstdint>

// First-in first-out queue of object pointers. The list owns its nodes, never the objects.
class ObjLinkList {
public:
    ObjLinkList();
    ~ObjLinkList();
    ObjLinkList(const ObjLinkList&) = delete;
    ObjLinkList& operator=(const ObjLinkList&) = delete;

    void clear();
    // Appends at the tail. Result 0, or -1 when no node could be allocated (list unchanged).
    int16_t addNode(void* object);
    // Puts the object in front of the others, at the head. Result as addNode.
    int16_t addFirstNode(void* object);
    int16_t hasNodes() const;
    // The object at the head, or null (with a message) on an empty list.
    void* getNode();
    // Removes the head node when it holds `object`; only the head can be removed.
    void removeNode(void* object);

private:
    struct Node {
        void* object;
        Node* next;
    };

    Node* cursor;
    Node* head;
    Node* tail;
};
