/*
 * Walks a HID report descriptor item by item and builds, for each top-level collection, its usage,
 * report lengths, report ids and capability counts. Global items set a current state that Push and
 * Pop save and restore. Local items gather usages until the next main item clears them. Input,
 * Output and Feature items inside a collection add bits per report id and count button or value
 * capabilities. After the walk, report lengths and id lists come from the bit totals; any
 * malformed item ends the parse with an error text and leaves `ok` false.
 */
#include "platform/hid/hidraw/ReportDescriptorParser.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Tag numbers are the upper four bits of an item's prefix, per the HID item format.
enum MainTag : std::uint8_t { Input = 0x8, Output = 0x9, Feature = 0xB, Collection = 0xA, EndCollection = 0xC };
enum GlobalTag : std::uint8_t {
    UsagePage = 0x0, LogicalMin = 0x1, LogicalMax = 0x2, ReportSize = 0x7, ReportId = 0x8, ReportCount = 0x9,
    Push = 0xA, Pop = 0xB
};
enum LocalTag : std::uint8_t { Usage = 0x0, UsageMin = 0x1, UsageMax = 0x2 };

// reportId 0 means no Report ID item has applied yet.
struct Globals
{
    std::uint16_t usagePage = 0;
    std::int32_t logicalMin = 0;
    std::int32_t logicalMax = 0;
    std::uint32_t reportSize = 0;
    std::uint8_t reportId = 0;
    std::uint32_t reportCount = 0;
};

struct Locals
{
    std::vector<std::uint32_t> usages; // page << 16 | usage
    bool hasMin = false, hasMax = false;
    std::uint32_t usageMin = 0, usageMax = 0;
};

// Per top-level collection: bits per report id and type, and the capabilities seen so far.
struct Building
{
    ParsedCollection collection;
    // Summed bits per report id for each report type; the ordered map yields ids in ascending
    // order.
    std::map<std::uint8_t, std::uint32_t> bits[3]; // input, output, feature
};

// Little-endian; bytes 0x34 0x12 give 0x1234, and size 0 gives 0.
std::uint32_t unsignedValue(const std::uint8_t *data, int size)
{
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= std::uint32_t(data[i]) << (8 * i);
    return v;
}

// Sign extends by item size: the single byte 0xFF is -1, but 0xFF 0x00 is 255.
std::int32_t signedValue(const std::uint8_t *data, int size)
{
    const std::uint32_t v = unsignedValue(data, size);
    switch (size) {
    case 1: return std::int8_t(v);
    case 2: return std::int16_t(v);
    default: return std::int32_t(v);
    }
}

// Each id's bits are rounded up to bytes, the largest is taken, and the id byte is added. Id 1
// with 60 bits (8 bytes) and id 2 with 16 bits give 9; no bits gives 0.
std::uint16_t byteLength(const std::map<std::uint8_t, std::uint32_t> &bits)
{
    std::uint32_t most = 0;
    for (const auto &entry : bits)
        most = std::max(most, (entry.second + 7) / 8);
    // The report id byte counts, also where the device uses none.
    return most ? std::uint16_t(std::min<std::uint32_t>(most + 1, 0xFFFF)) : 0;
}

} // namespace

ParsedDescriptor parseReportDescriptor(const QByteArray &descriptor)
{
    ParsedDescriptor result;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(descriptor.constData());
    const int size = descriptor.size();

    Globals globals;
    std::vector<Globals> globalStack;
    Locals locals;
    std::vector<Building> collections;
    std::vector<std::uint32_t> collectionUsages; // open collections, innermost last
    int depth = 0;

    int pos = 0;
    while (pos < size) {
        const std::uint8_t prefix = bytes[pos];
        if (prefix == 0xFE) { // long item: size byte, tag byte, data; nothing we use
            // The size and tag bytes must exist before the size can be read.
            if (pos + 2 >= size) {
                result.error = QStringLiteral("long item cut short at %1").arg(pos);
                return result;
            }
            pos += 3 + bytes[pos + 1];
            if (pos > size) {
                result.error = QStringLiteral("long item runs past the end");
                return result;
            }
            continue;
        }
        // Size code 3 means four bytes. Prefix 0x75 gives size 1, type 1 (global) and tag 7
        // (Report Size).
        const int dataSize = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
        const int type = (prefix >> 2) & 0x3;
        const std::uint8_t tag = prefix >> 4;
        // Checked before any data byte is read.
        if (pos + 1 + dataSize > size) {
            result.error = QStringLiteral("item at %1 runs past the end").arg(pos);
            return result;
        }
        const std::uint8_t *data = bytes + pos + 1;
        const std::uint32_t value = unsignedValue(data, dataSize);
        pos += 1 + dataSize;

        if (type == 1) { // global
            switch (tag) {
            case UsagePage: globals.usagePage = std::uint16_t(value); break;
            case LogicalMin: globals.logicalMin = signedValue(data, dataSize); break;
            case LogicalMax: globals.logicalMax = signedValue(data, dataSize); break;
            case ReportSize: globals.reportSize = value; break;
            case ReportCount: globals.reportCount = value; break;
            case ReportId:
                // Id 0 is reserved, and above 255 does not fit a byte.
                if (value == 0 || value > 255) {
                    result.error = QStringLiteral("report id %1 out of range").arg(value);
                    return result;
                }
                globals.reportId = std::uint8_t(value);
                // One Report ID item marks the whole descriptor, which tells receiveInput whether
                // byte 0 comes from the kernel.
                result.usesReportIds = true;
                break;
            case Push: globalStack.push_back(globals); break;
            case Pop:
                if (globalStack.empty()) {
                    result.error = QStringLiteral("pop without push");
                    return result;
                }
                globals = globalStack.back();
                globalStack.pop_back();
                break;
            default: break;
            }
            continue;
        }
        if (type == 2) { // local
            // A four-byte usage carries its own page in the high word.
            const std::uint32_t full = dataSize == 4 ? value : (std::uint32_t(globals.usagePage) << 16) | value;
            switch (tag) {
            case Usage: locals.usages.push_back(full); break;
            case UsageMin: locals.hasMin = true; locals.usageMin = full; break;
            case UsageMax: locals.hasMax = true; locals.usageMax = full; break;
            default: break;
            }
            continue;
        }
        // Reserved types skip the reset at the loop's end, so their locals carry on.
        if (type != 0) // reserved
            continue;

        switch (tag) {
        case Collection: {
            // Without a local usage, the collection gets the current page with usage 0.
            const std::uint32_t usage = !locals.usages.empty() ? locals.usages.front()
                                                                : (std::uint32_t(globals.usagePage) << 16);
            // Only outermost collections start an entry; nested ones add to it but still push
            // their usage for the link fields.
            if (depth == 0) {
                Building b;
                b.collection.caps.usagePage = std::uint16_t(usage >> 16);
                b.collection.caps.usage = std::uint16_t(usage & 0xFFFF);
                collections.push_back(b);
            }
            collectionUsages.push_back(usage);
            ++depth;
            break;
        }
        case EndCollection:
            if (depth == 0) {
                result.error = QStringLiteral("end collection without collection");
                return result;
            }
            --depth;
            collectionUsages.pop_back();
            break;
        case Input:
        case Output:
        case Feature: {
            // Skipped here, but locals are still reset below.
            if (depth == 0 || collections.empty())
                break; // items outside every collection belong to no interface
            Building &b = collections.back();
            const int kind = tag == Input ? 0 : tag == Output ? 1 : 2;
            // The 64-bit product cannot overflow; more than 0xFFFFFF bits in one item is refused.
            const std::uint64_t bits = std::uint64_t(globals.reportSize) * globals.reportCount;
            if (bits > 0xFFFFFF) {
                result.error = QStringLiteral("report too long");
                return result;
            }
            // Constant padding still adds bits, so it counts toward the report lengths.
            b.bits[kind][globals.reportId] += std::uint32_t(bits);
            const bool constant = value & 0x1;
            const bool variable = value & 0x2;
            if (!constant && globals.reportCount > 0) {
                HidCaps &caps = b.collection.caps;
                // Array items and variables of 1-bit fields count as buttons; wider variables
                // become value capabilities.
                const bool button = !variable || globals.reportSize == 1;
                if (button) {
                    std::uint16_t &count = kind == 0 ? caps.numberInputButtonCaps
                        : kind == 1                  ? caps.numberOutputButtonCaps
                                                     : caps.numberFeatureButtonCaps;
                    ++count;
                } else {
                    std::vector<HidValueCaps> made;
                    HidValueCaps v;
                    v.reportId = globals.reportId;
                    v.bitSize = std::uint16_t(globals.reportSize);
                    v.logicalMin = globals.logicalMin;
                    v.logicalMax = globals.logicalMax;
                    v.linkUsagePage = std::uint16_t(collectionUsages.back() >> 16);
                    v.linkUsage = std::uint16_t(collectionUsages.back() & 0xFFFF);
                    if (locals.hasMin || locals.hasMax) {
                        v.isRange = true;
                        v.usagePage = std::uint16_t(locals.usageMin >> 16);
                        v.usage = std::uint16_t(locals.usageMin & 0xFFFF);
                        v.usageMax = std::uint16_t(locals.usageMax & 0xFFFF);
                        v.reportCount = std::uint16_t(globals.reportCount);
                        made.push_back(v);
                    } else if (locals.usages.empty()) {
                        v.usagePage = globals.usagePage;
                        v.reportCount = std::uint16_t(globals.reportCount);
                        made.push_back(v);
                    } else {
                        // One capability per listed usage; the last usage covers the remaining fields.
                        const std::size_t n = std::min<std::size_t>(locals.usages.size(), globals.reportCount);
                        for (std::size_t i = 0; i < n; ++i) {
                            v.usagePage = std::uint16_t(locals.usages[i] >> 16);
                            v.usage = v.usageMax = std::uint16_t(locals.usages[i] & 0xFFFF);
                            // Usages X and Y with report count 4 give X count 1 and Y count 3;
                            // three usages with count 2 use only the first two.
                            v.reportCount = std::uint16_t(i + 1 < n ? 1 : globals.reportCount - (n - 1));
                            made.push_back(v);
                        }
                    }
                    std::uint16_t &count = kind == 0 ? caps.numberInputValueCaps
                        : kind == 1                  ? caps.numberOutputValueCaps
                                                     : caps.numberFeatureValueCaps;
                    count = std::uint16_t(count + made.size());
                    // Only feature value capabilities are kept in full; input and output ones are
                    // only counted.
                    if (kind == 2)
                        for (const HidValueCaps &m : made)
                            b.collection.featureValueCaps.append(m);
                }
            }
            break;
        }
        default:
            break;
        }
        // Clears after every main item, including Collection and End Collection.
        locals = Locals(); // local items end with every main item
    }
    if (depth != 0) {
        result.error = QStringLiteral("collection left open");
        return result;
    }
    for (Building &b : collections) {
        HidCaps &caps = b.collection.caps;
        caps.inputReportByteLength = byteLength(b.bits[0]);
        caps.outputReportByteLength = byteLength(b.bits[1]);
        caps.featureReportByteLength = byteLength(b.bits[2]);
        QVector<std::uint8_t> *ids[3] = {&b.collection.inputReportIds, &b.collection.outputReportIds,
                                         &b.collection.featureReportIds};
        // Ids whose total stayed 0 are not listed. Without report ids, id 0 is listed.
        for (int k = 0; k < 3; ++k)
            for (const auto &entry : b.bits[k])
                if (entry.second > 0)
                    ids[k]->append(entry.first);
        result.collections.append(b.collection);
    }
    // Set only after a full walk with balanced collections; every earlier return leaves it false.
    result.ok = true;
    return result;
}
