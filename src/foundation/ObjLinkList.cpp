/*
 * Keeps object pointers in a singly linked chain that is read and shortened at the head and can
 * grow at both ends. head and tail are both null when the list is empty, and adding and removing
 * must keep them so. A consumer takes the object with getNode and then passes the same pointer to
 * removeNode; the objects themselves are never deleted here.
 */
#include "foundation/ObjLinkList.h"

#include <iostream>
#include <new>

ObjLinkList::ObjLinkList() : cursor(nullptr), head(nullptr), tail(nullptr) {}

ObjLinkList::~ObjLinkList() {
    clear();
}

void ObjLinkList::clear() {
    while (head != nullptr) {
        // The successor is saved before the node that holds it is deleted.
        cursor = head->next;
        delete head;
        head = cursor;
    }
    cursor = nullptr;
    tail = nullptr;
}

int16_t ObjLinkList::addNode(void* object) {
    Node* node = new (std::nothrow) Node{object, nullptr};
    if (node == nullptr) return -1;
    if (tail == nullptr) {
        head = node;
    } else {
        tail->next = node;
    }
    tail = node;
    return 0;
}

int16_t ObjLinkList::addFirstNode(void* object) {
    Node* node = new (std::nothrow) Node{object, head};
    if (node == nullptr) return -1;
    head = node;
    // In an empty list the new node is also the last one.
    if (tail == nullptr) tail = node;
    return 0;
}

int16_t ObjLinkList::hasNodes() const {
    return head != nullptr ? 1 : 0;
}

void* ObjLinkList::getNode() {
    if (head == nullptr) {
        std::cerr << "ObjLinkList::getNode(): No available object to return!" << std::endl;
        return nullptr;
    }
    return head->object;
}

// The pointer serves as a check that the caller removes the object it got from getNode; any other
// leaves the list unchanged.
void ObjLinkList::removeNode(void* object) {
    if (head == nullptr) return;
    if (head->object != object) {
        std::cerr << "ObjLinkList::removeNode(): Requested object was not found!" << std::endl;
        return;
    }
    cursor = head;
    head = head->next;
    // Otherwise tail would point to the deleted node, and the next addNode would write into it.
    if (head == nullptr) tail = nullptr;
    delete cursor;
    cursor = nullptr;
}
