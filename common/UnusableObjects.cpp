/*
 * Joins the three texts with a blank line between them and no final newline.
 */
#include "common/UnusableObjects.h"

std::string UnusableObjectsText(const std::string& what, const std::string& where,
                                const std::string& reason) {
    return what + "\n\n" + where + "\n\n" + reason;
}
