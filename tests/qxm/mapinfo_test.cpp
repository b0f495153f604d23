#include "mapinfo.h"
#include "qxmtestsupport.h"
#include "support/mapbuilder.h"

#include <gtest/gtest.h>

using namespace qxm;

TEST(MapInfo, ListsChunksInFileOrderAndTheCounts) {
    using namespace qx::test;
    auto doc = sampleDocument(23, 21);
    Bytes bytes = qxm::test::save(doc);
    // An unknown chunk, then one cut short by the end of the file.
    putChunk(bytes, "XTRA", Bytes(10, 7));
    putChunk(bytes, std::string("Q\x01Z\\", 4), Bytes(3, 0), 100);

    std::vector<qx::ChunkInfo> chunks;
    qx::MapReadOptions options;
    options.chunks = &chunks;
    auto read = qx::readMapFile(bytes, qx::MapDocument{}, options);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(mapInfoText(*read, chunks, static_cast<std::int64_t>(bytes.size())),
              "size: 23 x 21 blocks\n"
              "chunks, in file order:\n"
              "  TMAP 2417 bytes at offset 8\n"
              "  MSGS 537 bytes at offset 2433\n"
              "  STPL 43 bytes at offset 2978\n"
              "  SPRT 29 bytes at offset 3029\n"
              "  ROBT 46 bytes at offset 3066\n"
              "  XTRA 10 bytes at offset 3120 (unknown, skipped)\n"
              "  Q\\x01Z\\x5C 100 bytes at offset 3138 (unknown, skipped) (cut short: the file "
              "ends 3 bytes after the frame)\n"
              "templates: 3\n"
              "active sprites: 1\n"
              "non-empty messages: 3\n"
              // The function class of sampleDocument's column x is x mod 16, so columns
              // 0 and 16 do nothing: 21 columns of 21 rows have a function.
              "blocks with a function: 441\n");
}
