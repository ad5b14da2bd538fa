#include "physics/contact_reaction.h"

void Processcontacts() {
    // The contact reaction goes here.
}
