// Collections: what Notify and Update hear, updates, moves, bad indexes, owners, copies and freeing.
#include <platform/vcl/Exception.h>
#include <platform/vcl/TCollection.h>
#include <platform/vcl/tests/ExpectRaises.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Number of TLetter objects alive in the whole process, kept by their constructor and destructor,
// so tests can see items being made and freed.
int g_alive = 0;

class TLetter : public TCollectionItem {
public:
    explicit TLetter(TCollection* collection) : TCollectionItem(collection) { ++g_alive; }
    ~TLetter() override { --g_alive; }

    // The mark of a fresh item, which is why additions are recorded as "+?". Writing the field
    // directly tells the collection nothing.
    char Letter = '?';
    // Unlike a direct write, this reports the change. False means that this item alone changed, so
    // Update receives the item and not null.
    void SetLetter(char letter)
    {
        Letter = letter;
        Changed(false);
    }

    // Copies the letter without reporting a change. A source of another type goes to the base
    // class, which raises the conversion error.
    void Assign(TPersistent* source) override
    {
        if (auto* other = dynamic_cast<TLetter*>(source)) {
            Letter = other->Letter;
            return;
        }
        TCollectionItem::Assign(source);
    }
    using TCollectionItem::GetOwner;
};

// Records Notify as "+a" (added), "~a" (extracting), "-a" (deleting) with the letter's place in brackets, and
// Update as "u*" (all items) or "ua" (one item).
class TLetters : public TOwnedCollection {
public:
    explicit TLetters(TPersistent* owner = nullptr) : TOwnedCollection(owner, ItemClassOf<TLetter>()) {}
    // The items must go while this class is still whole: in the base destructor a virtual call to
    // Notify would no longer reach the override here.
    ~TLetters() override { Clear(); }

    std::string heard;

    // For setting up tests: adds a letter and then wipes the record, including whatever was heard
    // before. Tests that want to hear the addition call TCollection::Add instead.
    TLetter* Add(char letter)
    {
        BeginUpdate();
        auto* item = static_cast<TLetter*>(TCollection::Add());
        item->Letter = letter;
        EndUpdate();
        heard.clear();
        return item;
    }
    TLetter* Letter(int index) const { return static_cast<TLetter*>(Items(index)); }
    std::string Text() const
    {
        std::string text;
        for (int i = 0; i < Count(); ++i)
            text += Letter(i)->Letter;
        return text;
    }

protected:
    void Notify(TCollectionItem* item, TCollectionNotification action) override
    {
        heard += action == cnAdded ? '+' : action == cnExtracting ? '~' : '-';
        heard += static_cast<TLetter*>(item)->Letter;
        // Index is read during the notice, so "-a[1]~a[1]" shows that a deleted item still has its
        // place at both notices.
        heard += '[' + std::to_string(item->Index()) + ']';
    }
    void Update(TCollectionItem* item) override
    {
        heard += 'u';
        heard += item ? static_cast<TLetter*>(item)->Letter : '*';
    }
};

TEST(Collections, NotifyAndUpdateHearEveryChange)
{
    struct Step {
        const char* name;
        std::function<void(TLetters&)> change;
        std::string text;
        std::string heard;
    };
    // The steps share one collection, so each text follows from the step before. "insert in its
    // place" first turns the lone '?' into 'c' silently, then puts a new '?' before it: "?c".
    // Reordering the steps breaks the expectations.
    const Step steps[] = {
        {"add", [](TLetters& c) { c.TCollection::Add(); }, "?", "+?[0]u*"},
        {"insert in its place",
         [](TLetters& c) {
             c.Letter(0)->Letter = 'c';
             c.Insert(0);
         },
         "?c", "+?[0]u*"},
        {"an item's own change", [](TLetters& c) { c.Letter(0)->SetLetter('a'); }, "ac", "ua"},
        {"an item made on its own joins at the end", [](TLetters& c) { New<TLetter>(&c); }, "ac?", "+?[2]u*"},
        {"move by Index", [](TLetters& c) { c.Letter(2)->SetIndex(0); }, "?ac", "u*"},
        {"move to its own place", [](TLetters& c) { c.Letter(1)->SetIndex(1); }, "?ac", ""},
        {"delete", [](TLetters& c) { c.Delete(1); }, "?c", "-a[1]~a[1]u*"},
        {"an item freed by its user", [](TLetters& c) { c.Letter(0)->Free(); }, "c", "~?[0]u*"},
        {"clear: one update", [](TLetters& c) { c.Add('d'), c.Clear(); }, "", "-d[1]~d[1]-c[0]~c[0]u*"},
        {"clear an empty collection", [](TLetters& c) { c.Clear(); }, "", ""},
    };
    TLetters letters;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Clears what earlier steps left, so that the record holds this step alone.
        letters.heard.clear();
        step.change(letters);
        EXPECT_EQ(letters.Text(), step.text);
        EXPECT_EQ(letters.heard, step.heard);
    }
    // The last steps emptied the collection. The count is for the process, so a letter leaked by
    // an earlier test would show up here too.
    EXPECT_EQ(g_alive, 0);
}

TEST(Collections, UpdatesNestAndEndInOneUpdate)
{
    TLetters letters;
    TLetter* a = letters.Add('a');
    letters.BeginUpdate();
    letters.BeginUpdate();
    // Changes an item inside two open updates; the record checked below has no "ub" for it.
    a->SetLetter('b');
    // Notify is not held back by an open update: "+?[1]" is recorded at once, while Update waits.
    letters.TCollection::Add();
    letters.EndUpdate();
    EXPECT_EQ(letters.heard, "+?[1]") << "nothing is updated while an update is open";
    // The second EndUpdate closes the outer update, and the two changes together give a single
    // "u*".
    letters.EndUpdate();
    EXPECT_EQ(letters.heard, "+?[1]u*");
    EXPECT_EQ(letters.UpdateCount(), 0);
    letters.EndUpdate();
    EXPECT_EQ(letters.heard, "+?[1]u*") << "an unmatched EndUpdate does nothing";
}

TEST(Collections, BadIndexesRaiseAndChangeNothing)
{
    TLetters letters;
    letters.Add('a');
    letters.Add('b');
    // Compared with a baseline and not with a fixed number, so letters from elsewhere do not
    // matter. A failed Insert that left an item behind would raise it.
    const int alive = g_alive;
    struct Case {
        const char* name;
        std::function<void()> call;
        String message;
    };
    const Case cases[] = {
        {"read past the end", [&] { letters.Items(2); }, u"List index out of bounds (2)"},
        {"read before the start", [&] { letters.Items(-1); }, u"List index out of bounds (-1)"},
        {"insert past the end", [&] { letters.Insert(3); }, u"List index out of bounds (3)"},
        {"delete past the end", [&] { letters.Delete(2); }, u"List index out of bounds (2)"},
        {"move past the end", [&] { letters.Letter(0)->SetIndex(2); }, u"List index out of bounds (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRaises<EListError>(c.call, c.message);
        EXPECT_EQ(letters.Text(), "ab");
        EXPECT_EQ(letters.heard, "");
        EXPECT_EQ(g_alive, alive) << "no item made or freed";
    }
}

TEST(Collections, ItemsKnowTheirCollectionAndMoveBetweenCollections)
{
    TPersistent owner;
    TLetters first(&owner);
    TLetters second;
    EXPECT_EQ(first.Owner(), &owner);
    EXPECT_EQ(second.Owner(), nullptr);

    TLetter* a = first.Add('a');
    TLetter* b = first.Add('b');
    EXPECT_EQ(a->GetOwner(), &first);
    EXPECT_NE(a->ID(), b->ID());
    EXPECT_EQ(first.FindItemID(b->ID()), b);
    EXPECT_EQ(first.FindItemID(99), nullptr);

    // Moving is an extraction from one collection and an addition to the other. No "-" is heard,
    // since the item lives on.
    a->SetCollection(&second);
    EXPECT_EQ(first.Text(), "b");
    EXPECT_EQ(second.Text(), "a");
    EXPECT_EQ(first.heard, "~a[0]u*");
    EXPECT_EQ(second.heard, "+a[0]u*");
    EXPECT_EQ(a->Collection(), &second);
    EXPECT_EQ(first.FindItemID(a->ID()), nullptr);

    // Without a collection the item belongs to nobody, so the test has to free it itself.
    b->SetCollection(nullptr);
    EXPECT_EQ(b->Index(), -1);
    EXPECT_EQ(first.Count(), 0);
    b->Free();
}

TEST(Collections, AssignCopiesTheItemsOfAnotherCollection)
{
    TLetters source;
    source.Add('x');
    source.Add('y');
    TLetters copy;
    copy.Add('a');
    copy.Assign(&source);
    EXPECT_EQ(copy.Text(), "xy");
    // The old item goes first. The new ones are announced as '?' because they join before their
    // letters are copied, and the single "u*" closes the whole copy.
    EXPECT_EQ(copy.heard, "-a[0]~a[0]+?[0]+?[1]u*") << "one update for the whole copy";
    EXPECT_EQ(source.Text(), "xy");

    TPersistent stranger;
    ExpectRaises<EConvertError>([&] { copy.Assign(&stranger); }, u"Cannot assign a TPersistent to a TLetters");
    EXPECT_EQ(copy.Text(), "xy");
}

TEST(Collections, FreeingACollectionFreesItsItems)
{
    const int alive = g_alive;
    // A plain TOwnedCollection, because TLetters clears itself in its own destructor and would
    // hide whether the base class frees its items.
    auto* plain = new TOwnedCollection(nullptr, TCollection::ItemClassOf<TLetter>());
    plain->Add();
    plain->Add();
    EXPECT_EQ(g_alive, alive + 2);
    delete plain;
    EXPECT_EQ(g_alive, alive);
}

} // namespace
