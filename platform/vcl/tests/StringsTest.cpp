// String lists: storage with objects, sorting and duplicates, names and values, text, update batching.
#include <platform/vcl/Exception.h>
#include <platform/vcl/TStrings.h>

#include <gtest/gtest.h>

namespace {

TEST(StringList, StoresStringsWithTheirObjects)
{
    TStringList list;
    // Only its address matters: it is an object to find again.
    TStringList marker;
    EXPECT_EQ(list.Add(u"b"), 0);
    EXPECT_EQ(list.AddObject(u"a", &marker), 1);
    list.Insert(0, u"c");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], u"c");
    // The insert at 0 moved "a" from 1 to 2, and its object moved with it.
    EXPECT_EQ(list.Objects(2), &marker);
    EXPECT_EQ(list.IndexOf(u"B"), 1) << "without case by default";
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf(u"B"), -1);
    EXPECT_EQ(list.IndexOfObject(&marker), 2);
    list.Delete(1);
    EXPECT_EQ(list.Text(), u"c\r\na\r\n");
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // Two strings are left, so 0 and 1 are the valid indexes and 2 is the first that reading and
    // setting an object must refuse.
    const Case bad[] = {
        {"get", [&] { list.Strings(2); }},
        {"negative", [&] { list.Strings(-1); }},
        {"delete", [&] { list.Delete(5); }},
        {"insert past the end", [&] { list.Insert(3, u"x"); }},
        {"object", [&] { list.SetObjects(2, nullptr); }},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.call(), EListError);
    }
    try {
        list.Strings(7);
    } catch (const EListError& e) {
        // The message carries the index that was asked for.
        EXPECT_STREQ(e.what(), "List index out of bounds (7)");
    }
}

TEST(StringList, SortedListsKeepOrderAndHandleDuplicates)
{
    TStringList list;
    list.Add(u"pear");
    list.Add(u"Apple");
    list.Add(u"fig");
    // Sorting applies to the strings already there, not just to later ones.
    list.SetSorted(true);
    EXPECT_EQ(list.Text(), u"Apple\r\nfig\r\npear\r\n");
    // A sorted list chooses the place itself, and Add returns it: "banana" goes between "Apple"
    // and "fig".
    EXPECT_EQ(list.Add(u"banana"), 1);
    EXPECT_EQ(list.Add(u"FIG"), 2) << "dupIgnore answers the one there";
    EXPECT_EQ(list.Count(), 4);
    list.SetDuplicates(dupAccept);
    list.Add(u"fig");
    EXPECT_EQ(list.Count(), 5);
    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add(u"pear"), EListError);
    // "x" is no duplicate, so it is the chosen position that a sorted list refuses.
    EXPECT_THROW(list.Insert(0, u"x"), EListError);
    int index = -1;
    EXPECT_TRUE(list.Find(u"PEAR", index));
    // The list is now Apple, banana, fig, fig, pear. The refused calls above left nothing behind.
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(list.Find(u"cherry", index));
    EXPECT_EQ(index, 2) << "where it would go";
}

TEST(StringList, NamesValuesAndText)
{
    TStringList list;
    // Mixes the three line ends, CR LF, LF alone and CR alone, and each one ends a line.
    list.SetText(u"ColorA=FFFFFF\r\nColorB=000000\nplain\rlast");
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Names(0), u"ColorA");
    EXPECT_EQ(list.Values(u"colorb"), u"000000");
    // A line without "=" has an empty name, though it still counts as a line.
    EXPECT_EQ(list.Names(2), u"");
    EXPECT_EQ(list.Values(u"missing"), u"");
    // An unknown name is appended, a known one is changed in its place, and an empty value removes
    // its line. ColorC therefore starts at index 4 and ends at 3.
    list.SetValues(u"ColorC", u"FF00FF");
    list.SetValues(u"ColorA", u"123456");
    list.SetValues(u"ColorB", u"");
    EXPECT_EQ(list.Text(), u"ColorA=123456\r\nplain\r\nlast\r\nColorC=FF00FF\r\n");
    EXPECT_EQ(list.ValueFromIndex(3), u"FF00FF");
    // Empty text means no lines, not one empty line.
    list.SetText(u"");
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, UpdatesBatchTheirChangeEvents)
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    list.Add(u"a");
    EXPECT_EQ(changes, 1);
    list.BeginUpdate();
    list.Add(u"b");
    // Updates nest, so only the EndUpdate that matches the first BeginUpdate may report. The two
    // strings added inside raise the count by one, from 1 to 2.
    list.BeginUpdate();
    list.Add(u"c");
    list.EndUpdate();
    EXPECT_EQ(changes, 1) << "still inside the outer update";
    list.EndUpdate();
    EXPECT_EQ(changes, 2);
    list.BeginUpdate();
    list.EndUpdate();
    EXPECT_EQ(changes, 2) << "nothing changed";

    TStringList copy;
    copy.Assign(&list);
    // Equality is checked on the content, as the copy is a list of its own.
    EXPECT_TRUE(copy.Equals(list));
    EXPECT_THROW(copy.Assign(nullptr), EConvertError);
}

} // namespace
