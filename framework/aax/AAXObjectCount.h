#pragma once

// The number of effect instances and GUI objects of this library that are
// alive; the library may be unloaded only while it is 0.
void AAXObjectCreated();
void AAXObjectReleased();
int AAXLiveObjectCount();
