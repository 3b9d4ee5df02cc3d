/*
 * Copies each byte record into a zeroed SoundParameters: a short record leaves its missing tail
 * zero, a long one is cut.
 */
#include "handed_sound.h"

#include <algorithm>
#include <cstring>

#include "platform/scripted/scripted.h"

std::vector<SoundParameters> HandedSoundParameters()
{
    std::vector<SoundParameters> records;
    for (const std::vector<uint8_t>& bytes : HandedSoundRecords()) {
        SoundParameters record = {};
        memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
        records.push_back(record);
    }
    return records;
}
