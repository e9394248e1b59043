/*
 * Ties each flag's attribute name to one bit of one of two bytes.
 */
#include "xml/registration_flags.h"

namespace xml {

// Row i describes RegistrationTable::flags[i], so reordering rows moves both the parsed flags and
// the written attributes.
const RegistrationFlag kRegistrationFlags[10] = {
    {"IsOffline", ModeByte::Mode, 0x02},
    {"IsEncrypted", ModeByte::Mode, 0x01},
    {"IsService", ModeByte::Mode, 0x08},
    {"IsExcisable", ModeByte::Extended, 0x02},
    {"IsGambling", ModeByte::Extended, 0x04},
    {"IsLottery", ModeByte::Extended, 0x08},
    {"BSOSing", ModeByte::Mode, 0x10},
    {"IsOnlineOnly", ModeByte::Mode, 0x20},
    {"IsAutomaticPrinter", ModeByte::Extended, 0x01},
    {"IsAutomatic", ModeByte::Mode, 0x04},
};

}  // namespace xml
