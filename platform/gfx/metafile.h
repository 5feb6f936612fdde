#pragma once
// Standard 16-bit metafiles: a recording device context that writes records, a Metafile holding the
// records, playback into a device context (whole, or record by record through an enumeration
// callback that may filter), and the disk format with or without the placeable header.
//
// Text is stored as the UTF-8 bytes the program drew (one byte per character for ASCII, as other
// readers expect).

#include "platform/gfx/dc.h"
#include "platform/gfx/metarecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace plat {

// Raised by the reader for input it refuses; what() says why.
class MetafileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One record as it is stored: size in 16-bit words (header included), function, parameters.
struct MetaRecord {
    DWORD rdSize = 0;
    WORD rdFunction = 0;
    std::span<const WORD> rdParm;
};

// The placeable header's content (the key, the reserved fields and the checksum are the format's).
struct PlaceableHeader {
    Rect bounds;      // in metafile units
    WORD inch = 1440; // metafile units per inch
};

// Objects a metafile creates while it plays, by slot number.
class HandleTable {
public:
    using Object = std::variant<std::monostate, Pen, Brush, Font, Palette, Region>;
    explicit HandleTable(std::size_t size) : m_size(size) {}
    std::size_t size() const { return m_size; }
    // Puts an object in the lowest free slot; -1 when the table is full.
    int add(Object object);
    const Object* get(std::size_t index) const;
    bool remove(std::size_t index);

private:
    std::size_t m_size;
    std::vector<Object> m_slots; // grows on demand up to m_size, never by a forged count alone
    std::vector<bool> m_used;
};

class Metafile;
// Called once per record during enumeration; return 0 to stop.
using MetaEnumProc = std::function<int(Dc& dc, HandleTable& table, const MetaRecord& record, int objects)>;

// Plays one record into the context. Returns FALSE for a record it cannot carry out (an object
// index that names nothing, a full handle table).
BOOL playMetaFileRecord(Dc& dc, HandleTable& table, const MetaRecord& record, UINT objects);

class Metafile {
public:
    Metafile() = default;
    bool isNull() const { return m_words.empty(); }

    // Reads the disk format (the placeable header is recognised by its key). Throws MetafileError.
    static Metafile fromBytes(std::span<const BYTE> data);
    static Metafile readFile(const std::string& path);
    std::vector<BYTE> toBytes(bool placeable) const;
    // Throws MetafileError when the file cannot be written.
    void writeFile(const std::string& path, bool placeable) const;

    const std::optional<PlaceableHeader>& placeable() const { return m_placeable; }
    void setPlaceable(std::optional<PlaceableHeader> header) { m_placeable = std::move(header); }
    // Bounds for a placeable header: the stored one, else the window origin and extent the records
    // set, else empty.
    PlaceableHeader placeableOrDefault() const;
    WORD objectCount() const { return m_objects; }
    std::size_t sizeInWords() const { return m_words.size() + 9; }
    std::vector<MetaRecord> records() const;

    // Plays every record; objects selected before are selected back afterwards (colours and modes
    // the records set stay).
    BOOL play(Dc& dc) const;
    // Calls `proc` for every record (the end record excluded); proc usually calls
    // playMetaFileRecord. Returns FALSE when proc stopped the enumeration.
    BOOL enumerate(Dc& dc, const MetaEnumProc& proc) const;

private:
    friend class MetafileRecorder;
    std::vector<WORD> m_words; // records, the end record included, without the 9-word header
    WORD m_objects = 0;
    DWORD m_maxRecord = 0;
    std::optional<PlaceableHeader> m_placeable;
};

// A recording context. Draw into dc(), then close() to get the metafile.
class MetafileRecorder {
public:
    explicit MetafileRecorder(int dpi = 96);
    ~MetafileRecorder();
    MetafileRecorder(const MetafileRecorder&) = delete;
    MetafileRecorder& operator=(const MetafileRecorder&) = delete;

    Dc& dc() { return m_dc; }
    // Ends recording; the context records nothing more.
    Metafile close();

private:
    class Writer;
    std::shared_ptr<Writer> m_writer;
    Dc m_dc;
};

} // namespace plat
