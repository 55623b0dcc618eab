/*
 * Checks the bytes a CSharedMemory store leaves in its block, the results and error codes of its
 * operations, and the files behind it. Most tests change the fixture's memory and compare the
 * whole block with a BlockImage, so stray bytes show up as well as wrong values. The layout they
 * rely on is an 8-byte header followed by packed entries, each with 80 bytes of name, 4 of length
 * and then the data. Later parts cover damaged and unopened blocks, file permissions, and a thread
 * that calls back into a store whose lock it holds.
 */
#include "common/SharedMemory.h"
#include "platform/errors/Win32Errors.h"
#include "tests/common/SharedMemoryFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace platform;
using testing_support::BlockImage;
using testing_support::Bytes;
using testing_support::filled;
using testing_support::sameImage;

class SharedMemoryTest : public testing_support::SharedMemoryFixture {
protected:
    // The object's and the thread's last error agree on every failure.
    testing::AssertionResult failedWith(BOOL result, DWORD code) {
        // The call under test is an argument, so it has finished before this body runs and both
        // errors are still the ones it left.
        if (result != FALSE)
            return testing::AssertionFailure() << "succeeded";
        if (memory.GetLastError() != code || lastError() != code)
            return testing::AssertionFailure()
                   << "errors " << memory.GetLastError() << " and " << lastError();
        return testing::AssertionSuccess();
    }
};

TEST_F(SharedMemoryTest, FirstOpenerCreatesTheBlockAndLaterOnesGetItsSize) {
    EXPECT_TRUE(memory.IsOpen());
    EXPECT_TRUE(memory.IsCreated());
    EXPECT_EQ(memory.GetSize(), kSize);
    EXPECT_EQ(memory.GetName(), "SyncMemory");
    EXPECT_TRUE(sameImage(image(), BlockImage(kSize).bytes()));

    // Asks for 100 bytes but joins the existing block, so the requested size is ignored.
    CSharedMemory later("SyncMemory", 100);
    EXPECT_TRUE(later.IsOpen());
    EXPECT_FALSE(later.IsCreated());
    EXPECT_EQ(later.GetSize(), kSize);
}

TEST(SharedMemoryCallback, IsCalledOnceTheBlockIsOpenWithoutHoldingTheLock) {
    testing_support::RuntimeFolder runtime;
    // The callback adds a value, which takes the lock itself, so it can succeed only if the block
    // is open and the lock is free by then. The null argument leaves the store without a log
    // writer.
    CSharedMemory memory(
        "SyncMemory", 8120, [](CSharedMemory* opened) { opened->AddDwordValue("FromCallback", 1); }, nullptr);
    EXPECT_EQ(memory.GetDwordValue("FromCallback", 0), 1u);
}

TEST_F(SharedMemoryTest, ValuesAreLaidOutPackedWithUtf16NamesInTheOrderAdded) {
    // Stored low byte first, hence 4, 3, 2, 1 in the image.
    ASSERT_TRUE(memory.AddDwordValue("S", 0x01020304));
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the final e would become part of \x9F.
    ASSERT_TRUE(memory.AddValue("Gr\xC3\xBC\xC3\x9F"
                                "e",
                                3, "abc"));
    ASSERT_TRUE(memory.AddValue("Zero", 2, nullptr));
    // Nothing is padded. S takes 84 + 4 bytes from offset 8, the next entry 84 + 3 from offset 96,
    // and Zero starts at the odd offset 183. A null data pointer gives a value of zeros.
    EXPECT_TRUE(sameImage(image(), BlockImage(kSize)
                                       .entry(u"S", {4, 3, 2, 1})
                                       .entry(u"Grüße", {'a', 'b', 'c'})
                                       .entry(u"Zero", {0, 0})
                                       .bytes()));
    EXPECT_EQ(memory.GetValueCount(), 3u);
}

// The name field has 40 UTF-16 units and one is kept for the terminating zero, so 39 is the limit.
TEST_F(SharedMemoryTest, NamesOfThirtyNineUnitsFitAndLongerOnesAreRefused) {
    const std::string longest(39, 'N');
    ASSERT_TRUE(memory.AddDwordValue(longest, 1));
    EXPECT_TRUE(failedWith(memory.AddDwordValue(std::string(40, 'M'), 1), ERROR_STRING_TOO_LONG));
    // Counted in UTF-16 units: "€" is one unit of three bytes, a clef two units of four bytes.
    EXPECT_TRUE(memory.AddDwordValue(std::string(38, 'e') + "\xE2\x82\xAC", 2));
    // 38 + 2 makes 40 units and is refused, while the name before it has 38 + 1 = 39 units and
    // fits although it is 41 bytes long.
    EXPECT_TRUE(failedWith(memory.AddDwordValue(std::string(38, 'c') + "\xF0\x9D\x84\x9E", 3),
                           ERROR_STRING_TOO_LONG));
    // The refused names must leave no trace, not even a partly written entry.
    EXPECT_TRUE(sameImage(image(), BlockImage(kSize)
                                       .entry(std::u16string(39, u'N'), {1, 0, 0, 0})
                                       .entry(std::u16string(38, u'e') + u"€", {2, 0, 0, 0})
                                       .bytes()));
}

TEST_F(SharedMemoryTest, NamesThatAreNotUtf8AreRefused) {
    // A byte that UTF-8 never uses, a lead byte without its second byte, and an embedded zero,
    // which would cut the stored name short. The length 6 is given because the string would
    // otherwise end at that zero.
    for (const std::string& name : {std::string("\xFF"), std::string("bad\xC3"), std::string("nul\0in", 6)})
        EXPECT_TRUE(failedWith(memory.AddDwordValue(name, 1), ERROR_INVALID_NAME)) << name;
    EXPECT_EQ(memory.GetValueCount(), 0u);
}

TEST_F(SharedMemoryTest, NamesAreCaseSensitive) {
    ASSERT_TRUE(memory.AddDwordValue("Value", 1));
    ASSERT_TRUE(memory.AddDwordValue("value", 2));
    EXPECT_EQ(memory.GetDwordValue("Value", 0), 1u);
    EXPECT_EQ(memory.GetDwordValue("value", 0), 2u);
    // The exact spelling is still found as a duplicate, next to the name that differs only in
    // case.
    EXPECT_TRUE(failedWith(memory.AddDwordValue("Value", 3), ERROR_ALREADY_EXISTS));
}

TEST_F(SharedMemoryTest, TheLargestValueFillsTheBlockExactlyAndOneByteMoreChangesNothing) {
    // The room is 8120 - 8 - 84 = 8028 bytes, so 8029 is one too many, and the refusal must come
    // before anything is written.
    EXPECT_TRUE(failedWith(memory.AddValue("Big", 8029, nullptr), ERROR_OUTOFMEMORY));
    EXPECT_TRUE(sameImage(image(), BlockImage(kSize).bytes()));

    ASSERT_TRUE(memory.AddValue("Big", 8028, filled(8028, 0xB1).data()));
    EXPECT_TRUE(sameImage(image(), BlockImage(kSize).entry(u"Big", filled(8028, 0xB1)).bytes()));
    // The duplicate test comes first, even in a full block.
    EXPECT_TRUE(failedWith(memory.AddValue("Big", 1, nullptr), ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(failedWith(memory.AddValue("More", 1, nullptr), ERROR_OUTOFMEMORY));
}

// Zero length is an error of its own and is not stored as an entry without data.
TEST_F(SharedMemoryTest, AddRefusesAnEmptyValue) {
    EXPECT_TRUE(failedWith(memory.AddValue("Empty", 0, nullptr), ERROR_BAD_LENGTH));
    EXPECT_EQ(memory.GetValueCount(), 0u);
}

TEST_F(SharedMemoryTest, SetClearsTheValueAndKeepsItsLength) {
    ASSERT_TRUE(memory.AddValue("Four", 4, "\x11\x22\x33\x44"));
    // Three bytes go into a value of four. The old last byte 0x44 must become 0, since a value is
    // cleared before it is set and its length stays 4.
    ASSERT_TRUE(memory.SetValue("Four", "\xAA\xBB\xCC", 3));
    EXPECT_TRUE(sameImage(image(), BlockImage(kSize).entry(u"Four", {0xAA, 0xBB, 0xCC, 0}).bytes()));

    // A value never grows: five bytes for four are refused. Each of the four failures has its own
    // code, and the image afterwards shows that none cleared the value on the way.
    EXPECT_TRUE(failedWith(memory.SetValue("Four", "12345", 5), ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_TRUE(failedWith(memory.SetValue("Four", "1", 0), ERROR_BAD_LENGTH));
    EXPECT_TRUE(failedWith(memory.SetValue("Missing", "1", 1), ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(failedWith(memory.SetValue("Four", nullptr, 2), ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(sameImage(image(), BlockImage(kSize).entry(u"Four", {0xAA, 0xBB, 0xCC, 0}).bytes()));
}

// The length argument goes in as the room in the buffer and comes back as the stored length, even
// when the call fails.
TEST_F(SharedMemoryTest, GetGivesTheStoredLengthWithOrWithoutRoomForTheValue) {
    ASSERT_TRUE(memory.AddValue("Four", 4, "\x01\x02\x03\x04"));
    DWORD length = 0;
    // A null buffer asks for the length alone and succeeds whatever room is given.
    EXPECT_TRUE(memory.GetValue("Four", nullptr, length));
    EXPECT_EQ(length, 4u);

    Bytes small(3, 0xEE);
    length = 3;
    // The caller learns that 4 bytes are needed, and the 0xEE filling shows that no part of the
    // value was copied.
    EXPECT_TRUE(failedWith(memory.GetValue("Four", small.data(), length), ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(small, Bytes(3, 0xEE));

    Bytes roomy(8, 0xEE);
    length = 8;
    EXPECT_TRUE(memory.GetValue("Four", roomy.data(), length));
    EXPECT_EQ(length, 4u);
    // Only the stored 4 bytes are written; the rest of a larger buffer keeps its content.
    EXPECT_EQ(roomy, (Bytes{1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 0xEE}));

    EXPECT_TRUE(failedWith(memory.GetValue("Missing", roomy.data(), length), ERROR_FILE_NOT_FOUND));
}

TEST_F(SharedMemoryTest, DwordValuesReadShortValuesIntoTheLowBytesAndOthersAsTheDefault) {
    ASSERT_TRUE(memory.AddDwordValue("Four", 0xCAFEF00D));
    ASSERT_TRUE(memory.AddValue("Two", 2, "\x34\x12"));
    ASSERT_TRUE(memory.AddValue("Five", 5, "12345"));
    EXPECT_EQ(memory.GetDwordValue("Four", 7), 0xCAFEF00Du);
    // The bytes 34 12 fill the low half and the upper half reads as zero, giving 0x00001234.
    EXPECT_EQ(memory.GetDwordValue("Two", 7), 0x1234u);
    // Five bytes do not fit a DWORD, and the default is returned instead of a cut value.
    EXPECT_EQ(memory.GetDwordValue("Five", 7), 7u);
    EXPECT_EQ(memory.GetDwordValue("Missing", 7), 7u);

    ASSERT_TRUE(memory.SetDwordValue("Four", 5));
    EXPECT_EQ(memory.GetDwordValue("Four", 7), 5u);
}

// First takes 84 + 10 = 94 bytes, so the two entries behind it move down by 94: Second from offset
// 102 to 8, Third from 189 to 95. Old and new place overlap, which the move has to allow for, and
// the freed 94 bytes at the end must read as zero. The three lengths differ so that a step by the
// wrong one shows.
TEST_F(SharedMemoryTest, DeletingTheFirstOfThreeKeepsTheOthersInOrderAndZerosBehindThem) {
    ASSERT_TRUE(memory.AddValue("First", 10, filled(10, 1).data()));
    ASSERT_TRUE(memory.AddValue("Second", 3, filled(3, 2).data()));
    ASSERT_TRUE(memory.AddValue("Third", 5, filled(5, 3).data()));
    ASSERT_TRUE(memory.DeleteValue("First"));
    EXPECT_TRUE(sameImage(
        image(), BlockImage(kSize).entry(u"Second", filled(3, 2)).entry(u"Third", filled(5, 3)).bytes()));
    EXPECT_EQ(memory.GetValueCount(), 2u);
    EXPECT_TRUE(failedWith(memory.DeleteValue("First"), ERROR_FILE_NOT_FOUND));
}

// Each failed delete plants an error first; otherwise a call that left the last error alone would
// pass too.
TEST_F(SharedMemoryTest, ExistAndCountClearTheLastError) {
    ASSERT_TRUE(memory.AddDwordValue("S", 0));
    (void)memory.DeleteValue("Missing");
    EXPECT_TRUE(memory.ExistValue("S"));
    EXPECT_EQ(memory.GetLastError(), ERROR_SUCCESS);

    (void)memory.DeleteValue("Missing");
    // A missing value is a plain answer here, not an error, unlike in the operations that need the
    // value.
    EXPECT_FALSE(memory.ExistValue("Missing"));
    EXPECT_EQ(memory.GetLastError(), ERROR_SUCCESS);

    (void)memory.DeleteValue("Missing");
    EXPECT_EQ(memory.GetValueCount(), 1u);
    EXPECT_EQ(memory.GetLastError(), ERROR_SUCCESS);
}

// Indexes start at 0 in the order added, so 1 is CommandData and 2 is past the end. A bad index
// gives ERROR_NOT_FOUND, whereas an unknown name gives ERROR_FILE_NOT_FOUND.
TEST_F(SharedMemoryTest, ValueInfoCopiesNameAndLengthFieldsByIndex) {
    ASSERT_TRUE(memory.AddDwordValue("S", 0));
    ASSERT_TRUE(memory.AddValue("CommandData", 1024, nullptr));
    SharedValueInfo info{};
    ASSERT_TRUE(memory.GetValueInfo(1, info));
    EXPECT_EQ(std::u16string(info.szName), u"CommandData");
    EXPECT_EQ(info.dwLength, 1024u);
    EXPECT_TRUE(failedWith(memory.GetValueInfo(2, info), ERROR_NOT_FOUND));
}

// The address is that of the data, behind the name and length. Byte 0 is the low byte, so writing
// 42 there makes the zero value read as 42 without any call to the store.
TEST_F(SharedMemoryTest, ValueAddressPointsIntoTheSharedBlock) {
    ASSERT_TRUE(memory.AddDwordValue("S", 0));
    auto* address = static_cast<BYTE*>(memory.GetValueAddress("S"));
    ASSERT_NE(address, nullptr);
    address[0] = 42;
    EXPECT_EQ(memory.GetDwordValue("S", 0), 42u);
    EXPECT_EQ(memory.GetValueAddress("Missing"), nullptr);
    EXPECT_EQ(memory.GetLastError(), ERROR_FILE_NOT_FOUND);
}

// Increment and decrement give the new value, the exchanges the old one. 0xFFFFFFFF goes to 0 and
// back to -1; 0x7FFFFFFF plus 1 is stored as 0x80000000, while the result is still 0x7FFFFFFF.
TEST_F(SharedMemoryTest, InterlockedOperationsWrapAndGiveTheirResults) {
    ASSERT_TRUE(memory.AddDwordValue("S", 0xFFFFFFFF));
    LONG result = 99;
    ASSERT_TRUE(memory.InterlockedIncrement("S", &result));
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(memory.InterlockedDecrement("S", &result));
    EXPECT_EQ(result, -1);
    ASSERT_TRUE(memory.InterlockedExchange("S", 0x7FFFFFFF, &result));
    EXPECT_EQ(result, -1);
    ASSERT_TRUE(memory.InterlockedExchangeAdd("S", 1, &result));
    EXPECT_EQ(result, 0x7FFFFFFF);
    EXPECT_EQ(memory.GetDwordValue("S", 0), 0x80000000u);

    // The comparand 6 does not match, so 5 is not stored, but the call succeeds. The caller can
    // tell only from the result, which is the old value.
    ASSERT_TRUE(memory.InterlockedCompareExchange("S", 5, 6, &result));
    EXPECT_EQ(result, static_cast<LONG>(0x80000000));
    EXPECT_EQ(memory.GetDwordValue("S", 0), 0x80000000u);
    ASSERT_TRUE(memory.InterlockedCompareExchange("S", 5, static_cast<LONG>(0x80000000), &result));
    EXPECT_EQ(memory.GetDwordValue("S", 0), 5u);
    // The result pointer may be left out.
    EXPECT_TRUE(memory.InterlockedIncrement("S"));
}

// A one-byte value has no room for a 32-bit operation, which would run over into the entry behind
// it.
TEST_F(SharedMemoryTest, InterlockedOperationsNeedAFourByteValue) {
    ASSERT_TRUE(memory.AddValue("Location_ID", 1, "\x09"));
    LONG result = 99;
    EXPECT_TRUE(failedWith(memory.InterlockedIncrement("Location_ID", &result), ERROR_INVALID_DATA));
    EXPECT_TRUE(failedWith(memory.InterlockedExchange("Location_ID", 1, &result), ERROR_INVALID_DATA));
    EXPECT_TRUE(failedWith(memory.InterlockedIncrement("Missing", &result), ERROR_FILE_NOT_FOUND));
    // A failed call leaves the caller's result as it was.
    EXPECT_EQ(result, 99);
    EXPECT_TRUE(sameImage(image(), BlockImage(kSize).entry(u"Location_ID", {9}).bytes()));
}

// Raw offsets count from behind the 8-byte header, so 8120 - 8 = 8112 bytes can be used.
TEST_F(SharedMemoryTest, RawWritesFillTheAreaBehindTheHeaderUpToTheEnd) {
    ASSERT_TRUE(memory.Write(filled(8112, 0x5C).data(), 8112, 0));
    EXPECT_TRUE(sameImage(image(), BlockImage(kSize).raw(0, filled(8112, 0x5C)).bytes()));
    EXPECT_TRUE(failedWith(memory.Write(filled(8113, 1).data(), 8113, 0), ERROR_BAD_LENGTH));
    EXPECT_TRUE(failedWith(memory.Write("x", 1, 8112), ERROR_BAD_LENGTH));
    // Offset plus length wraps to 0 in 32 bits, so a check of the plain sum would let this
    // through.
    EXPECT_TRUE(failedWith(memory.Write("x", 1, 0xFFFFFFFF), ERROR_BAD_LENGTH));
    // Ends exactly at 8112 and is allowed. The read below also ends there from 8109, while 3 bytes
    // from 8110 would need 8113.
    ASSERT_TRUE(memory.Write("ab", 2, 8110));

    Bytes back(3);
    ASSERT_TRUE(memory.Read(back.data(), 3, 8109));
    EXPECT_EQ(back, (Bytes{0x5C, 'a', 'b'}));
    EXPECT_TRUE(failedWith(memory.Read(back.data(), 3, 8110), ERROR_BAD_LENGTH));
}

TEST_F(SharedMemoryTest, TheFirstValueClearsTheRawAreaAndEndsRawAccess) {
    ASSERT_TRUE(memory.Write(filled(8112, 0x5C).data(), 8112, 0));
    // A refused value leaves the raw area alone.
    EXPECT_TRUE(failedWith(memory.AddValue("Big", 8029, nullptr), ERROR_OUTOFMEMORY));
    EXPECT_TRUE(sameImage(image(), BlockImage(kSize).raw(0, filled(8112, 0x5C)).bytes()));

    // The raw bytes are cleared before the first entry is written; otherwise 0x5C would remain
    // behind it and be taken for part of the list.
    ASSERT_TRUE(memory.AddDwordValue("S", 1));
    EXPECT_TRUE(sameImage(image(), BlockImage(kSize).entry(u"S", {1, 0, 0, 0}).bytes()));
    // Once the block holds a value, raw reads and writes are refused, as a raw write could destroy
    // the entries.
    EXPECT_TRUE(failedWith(memory.Write("x", 1, 0), ERROR_INVALID_DATA));
    Bytes back(1);
    EXPECT_TRUE(failedWith(memory.Read(back.data(), 1, 0), ERROR_INVALID_DATA));
}

// An unsigned 3 - 8 would wrap to a huge amount of room; both refusals show that this does not
// happen. The errors are read from tiny because failedWith looks at the fixture's store.
TEST_F(SharedMemoryTest, ABlockSmallerThanItsHeaderHasNoRoomAndNoRawArea) {
    CSharedMemory tiny("Tiny", 3);
    ASSERT_TRUE(tiny.IsOpen());
    EXPECT_EQ(tiny.GetSize(), 3u);
    EXPECT_FALSE(tiny.Write("x", 1, 0));
    EXPECT_EQ(tiny.GetLastError(), ERROR_BAD_LENGTH);
    EXPECT_FALSE(tiny.AddValue("S", 1, nullptr));
    EXPECT_EQ(tiny.GetLastError(), ERROR_OUTOFMEMORY);
}

TEST(SharedMemoryDamagedBlock, IsReadOnlyAsFarAsItsBytesGo) {
    testing_support::RuntimeFolder runtime;
    // Held open for the whole test so that the store finds an existing block and does not start a
    // fresh one.
    auto raw = platform::NamedBlock::open("Damaged", 200);
    ASSERT_TRUE(raw);
    // A header that claims a larger block, one whole entry, and a second that runs off the end.
    const Bytes damaged = BlockImage(200).entry(u"A", {1, 2, 3, 4}).entry(u"B", {}).bytes();
    std::copy(damaged.begin(), damaged.end(), raw->bytes().begin());
    // Low byte first this is 0x00010000, or 65536, far more than the 200 bytes there are.
    const BYTE huge[] = {0x00, 0x00, 0x01, 0x00};
    // Offset 4 in the header is the block's size.
    std::copy(std::begin(huge), std::end(huge), raw->bytes().begin() + 4);
    // The header (8), the whole entry A (84 + 4 = 88) and B's name (80) lead to B's length field
    // at offset 176.
    std::copy(std::begin(huge), std::end(huge), raw->bytes().begin() + 8 + 88 + 80);

    CSharedMemory memory("Damaged", 200, nullptr, nullptr);
    ASSERT_FALSE(memory.IsCreated());
    // The real size wins over the one in the header, and the list ends before B, whose claimed
    // data would run past byte 200.
    EXPECT_EQ(memory.GetSize(), 200u);
    EXPECT_EQ(memory.GetDwordValue("A", 0), 0x04030201u);
    EXPECT_FALSE(memory.ExistValue("B"));
    SharedValueInfo info{};
    EXPECT_FALSE(memory.GetValueInfo(1, info));
    EXPECT_EQ(memory.GetLastError(), ERROR_NOT_FOUND);
}

// Every operation of an object that never opened.
struct ClosedCase {
    const char* operation;
    std::function<bool(CSharedMemory&)> fails;
};

void PrintTo(const ClosedCase& c, std::ostream* out) {
    *out << c.operation;
}

// Does not use the shared fixture, since that one comes with an open store on the same name.
class ClosedSharedMemoryTest : public testing::TestWithParam<ClosedCase> {
protected:
    testing_support::RuntimeFolder runtime;
    testing_support::TestApplication application;
    testing_support::TraceLevelScope level{TRACE_DEBUG4};
};

// The arguments would be valid on an open store, such as the user's own id with mode 0600, so the
// closed state is the only reason to fail. WaitForValueChange is absent because it ends with
// another code; it has its own test below.
const ClosedCase kClosedCases[] = {
    {"AddValue", [](CSharedMemory& m) { return !m.AddValue("V", 1, nullptr); }},
    {"SetValue", [](CSharedMemory& m) { return !m.SetValue("V", "x", 1); }},
    {"GetValue",
     [](CSharedMemory& m) {
         DWORD length = 0;
         return !m.GetValue("V", nullptr, length);
     }},
    {"DeleteValue", [](CSharedMemory& m) { return !m.DeleteValue("V"); }},
    {"ExistValue", [](CSharedMemory& m) { return !m.ExistValue("V"); }},
    {"GetValueCount", [](CSharedMemory& m) { return m.GetValueCount() == 0; }},
    {"GetValueInfo",
     [](CSharedMemory& m) {
         SharedValueInfo info{};
         return !m.GetValueInfo(0, info);
     }},
    {"GetValueAddress", [](CSharedMemory& m) { return m.GetValueAddress("V") == nullptr; }},
    {"InterlockedIncrement", [](CSharedMemory& m) { return !m.InterlockedIncrement("V"); }},
    {"Write", [](CSharedMemory& m) { return !m.Write("x", 1, 0); }},
    {"Read",
     [](CSharedMemory& m) {
         char x;
         return !m.Read(&x, 1, 0);
     }},
    {"WaitForMultipleValuesChanges",
     [](CSharedMemory& m) { return m.WaitForMultipleValuesChanges({"V"}, FALSE, 0) == WAIT_FAILED; }},
    {"WaitForMemChange", [](CSharedMemory& m) { return m.WaitForMemChange(0) == WAIT_FAILED; }},
    {"GetName", [](CSharedMemory& m) { return m.GetName().empty(); }},
    {"GetSize", [](CSharedMemory& m) { return m.GetSize() == 0; }},
    {"SetMappingSecurity",
     [](CSharedMemory& m) {
         return !m.SetMappingSecurity({getuid(), 0600});
     }},
    {"GetMappingSecurity",
     [](CSharedMemory& m) {
         ObjectSecurity security;
         return !m.GetMappingSecurity(security);
     }},
    {"SetSyncSecurity",
     [](CSharedMemory& m) {
         return !m.SetSyncSecurity({getuid(), 0600});
     }},
    {"GetSyncSecurity",
     [](CSharedMemory& m) {
         ObjectSecurity security;
         return !m.GetSyncSecurity(security);
     }},
};

TEST_P(ClosedSharedMemoryTest, FailsWithObjectNotFound) {
    CSharedMemory closed("SyncMemory", 0);
    ASSERT_FALSE(closed.IsOpen());
    // The constructor's error for size 0 differs from the one expected below, so the later check
    // cannot pass on a leftover.
    EXPECT_EQ(closed.GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(GetParam().fails(closed));
    EXPECT_EQ(closed.GetLastError(), ERROR_OBJECT_NOT_FOUND);
    EXPECT_EQ(lastError(), ERROR_OBJECT_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, ClosedSharedMemoryTest, testing::ValuesIn(kClosedCases),
                         [](const auto& info) { return std::string(info.param.operation); });

// The search for the value comes first and finds nothing in a closed object, so the code is that
// of a missing value.
TEST(ClosedSharedMemory, WaitingForAValueOfAClosedObjectFindsNoValue) {
    testing_support::RuntimeFolder runtime;
    CSharedMemory closed("SyncMemory", 0, nullptr, nullptr);
    EXPECT_EQ(closed.WaitForValueChange("V", 0), WAIT_FAILED);
    EXPECT_EQ(closed.GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(ClosedSharedMemory, WithoutAPrivateFolderThereIsNoLockAndGetValueSaysSo) {
    testing_support::RuntimeFolder runtime;
    testing_support::TestApplication application;
    testing_support::TraceLevelScope level{TRACE_ERROR};
    // The folder for the objects is made in advance with access for others, and the store refuses
    // to use it.
    ASSERT_EQ(mkdir(runtime.objectFolder().c_str(), 0755), 0);

    CSharedMemory closed("SyncMemory", 8120);
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_EQ(closed.GetLastError(), ERROR_ACCESS_DENIED);
    DWORD length = 0;
    EXPECT_FALSE(closed.GetValue("S", nullptr, length));
    EXPECT_EQ(closed.GetLastError(), ERROR_OBJECT_NOT_FOUND);
    // The message appears at the error level too, and tells a missing lock from a block that
    // merely failed to open.
    EXPECT_THAT(application.logText(), testing::HasSubstr("GetValue: *** LOCK IS NULL ***"));
}

// The security of the block's file and of the lock's file, each through its
// own pair of accessors.
struct SecuredFile {
    const char* object;
    const char* file;
    // Pointers to members let one test body run against both pairs of accessors.
    BOOL (CSharedMemory::*set)(const ObjectSecurity&);
    BOOL (CSharedMemory::*get)(ObjectSecurity&);
};

void PrintTo(const SecuredFile& f, std::ostream* out) {
    *out << f.object;
}

class SharedMemorySecurityTest : public testing_support::SharedMemoryFixture,
                                 public testing::WithParamInterface<SecuredFile> {
protected:
    // Reads the mode from the file system, so that the accessors are not checked against
    // themselves. The mask keeps the permission bits and the set-id and sticky bits, and drops the
    // file type.
    [[nodiscard]] mode_t fileMode() const {
        struct stat info {};
        EXPECT_EQ(stat((runtime.objectFolder() + "/" + GetParam().file).c_str(), &info), 0);
        return info.st_mode & 07777;
    }
    BOOL set(const ObjectSecurity& security) { return (memory.*GetParam().set)(security); }
    BOOL get(ObjectSecurity& security) { return (memory.*GetParam().get)(security); }
};

TEST_P(SharedMemorySecurityTest, IsTheUsersOwnAndPrivateFromTheStart) {
    ObjectSecurity security;
    ASSERT_TRUE(get(security));
    EXPECT_EQ(security.owner, getuid());
    EXPECT_EQ(security.mode, 0600u);
}

// The cases run in turn on one file: 0400 is applied first, and going back to 0600 must still
// work. Refused are access for the group or others, execute permission even for the owner, the
// set-user-id bit, and another owner.
TEST_P(SharedMemorySecurityTest, MayNarrowToTheOwnerButNeverOpenToAnybodyElse) {
    struct Case {
        ObjectSecurity asked;
        bool applied;
    };
    const Case cases[] = {
        {{getuid(), 0400}, true},      {{getuid(), 0600}, true},  {{getuid(), 0640}, false},
        {{getuid(), 0606}, false},     {{getuid(), 0700}, false}, {{getuid(), 04600}, false},
        {{getuid() + 1, 0600}, false},
    };
    for (const Case& c : cases) {
        // A refused request must leave this mode in place, which is 0600 for every refused case
        // here.
        const mode_t before = fileMode();
        const BOOL result = set(c.asked);
        EXPECT_EQ(result != FALSE, c.applied) << std::oct << c.asked.mode << " " << c.asked.owner;
        ObjectSecurity now;
        ASSERT_TRUE(get(now));
        EXPECT_EQ(now.owner, getuid());
        EXPECT_EQ(now.mode, c.applied ? c.asked.mode : before) << std::oct << c.asked.mode;
        EXPECT_EQ(fileMode(), now.mode);
        if (!c.applied) {
            EXPECT_EQ(memory.GetLastError(), ERROR_INVALID_PARAMETER);
            EXPECT_EQ(lastError(), ERROR_INVALID_PARAMETER);
        }
    }
}

// The lock has a file of its own, named after the block with _Sync added, so changing one file's
// mode does not cover the other.
INSTANTIATE_TEST_SUITE_P(
    BlockAndLock, SharedMemorySecurityTest,
    testing::Values(SecuredFile{"Mapping", "block.SyncMemory", &CSharedMemory::SetMappingSecurity,
                                &CSharedMemory::GetMappingSecurity},
                    SecuredFile{"Sync", "lock.SyncMemory_Sync", &CSharedMemory::SetSyncSecurity,
                                &CSharedMemory::GetSyncSecurity}),
    [](const auto& info) { return std::string(info.param.object); });

// The store writes its log lines while it holds the lock, so a log writer is
// the one place where this thread could ask the same object again.
struct Reentry {
    std::unique_ptr<CSharedMemory> memory;
    bool inside = false;
    std::optional<BOOL> result;
};
// A log writer receives just the text and level, so it has to find the store through a global.
Reentry* g_reentry = nullptr;

// Passes the text on first, so that the refusal's own message reaches the application's log. It
// then probes on SetEvent lines alone: those come after S was added, so a FALSE from GetValue
// cannot mean a missing value. An add writes two such lines, and the last probe's result stays.
int ReadingLogWriter(const std::string& text, int level) {
    LogMessage(text, level);
    if (g_reentry == nullptr || g_reentry->inside || text.find("SetEvent") == std::string::npos)
        return 0;
    // The probe logs as well and so comes back into this function; the flag stops it from probing
    // again.
    g_reentry->inside = true;
    DWORD length = 0;
    g_reentry->result = g_reentry->memory->GetValue("S", nullptr, length);
    g_reentry->inside = false;
    return 0;
}

TEST_F(SharedMemoryTest, GetValueOfTheThreadThatHoldsTheLockIsRefusedAtOnce) {
    // Left to the thread when it never ends, so that a wait for itself hangs nothing else.
    auto reentry = std::make_shared<Reentry>();
    reentry->memory = std::make_unique<CSharedMemory>("SyncMemory", kSize, nullptr, &ReadingLogWriter);
    g_reentry = reentry.get();
    std::promise<BOOL> added;
    auto done = added.get_future();
    // A detached thread with a promise, not std::async, whose future would block in its destructor
    // if the thread hung. The thread's copy of the shared pointer keeps the store alive for it.
    std::thread([reentry, promise = std::move(added)]() mutable {
        promise.set_value(reentry->memory->AddDwordValue("S", 1));
    }).detach();
    // Waiting on the future also makes the thread's writes to the shared state visible before they
    // are read below.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(2)), std::future_status::ready)
        << "the thread waits for its own hold";
    g_reentry = nullptr;
    EXPECT_TRUE(done.get());
    ASSERT_TRUE(reentry->result.has_value());
    EXPECT_FALSE(*reentry->result);
    // The refused probe set an error in the middle of the add; the add's own success must be what
    // remains.
    EXPECT_EQ(reentry->memory->GetLastError(), ERROR_SUCCESS);
    EXPECT_THAT(application.logText(), testing::HasSubstr("GetValue: *** LOCK IS ALREADY LOCKED ***"));
    // Outside its own operation the same thread reads as ever.
    EXPECT_EQ(reentry->memory->GetDwordValue("S", 0), 1u);
}

} // namespace
