/*
 * Declares the call that makes the LiveEdit component known by name.
 */
#pragma once
void RegisterLiveEditTypes();
