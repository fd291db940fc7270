#pragma once
// The rotator: the beam turned through Hamlib's daemon rotctld, over TCP.
// Stands on the text base alone.
//
// What this library offers:
// - RotatorLink, the connection, and connectToRotator (rotator_link.h)
// - rotctld's commands and Hamlib's error texts (rotctld_client.h)
// - turnBeam: the heading sent within range and watched to its end (turning.h)

#include "rotator_link.h"
#include "rotctld_client.h"
#include "turning.h"
