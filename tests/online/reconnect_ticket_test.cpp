/*
 * Checks how a reconnect ticket is saved in a settings store, offered after a restart and dropped.
 * The tests move a wall clock by hand, so a ticket's age is exact to the millisecond. Offer()
 * keeps a fresh, intact ticket and forgets one that is stale or damaged, while Save() refuses
 * unusable input before it touches the store.
 */
#include "online/reconnect_ticket.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/memory_settings_store.h"
#include "platform/sqlite_settings_store.h"

namespace quorvane {
namespace {

const QUrl SERVER("ws://127.0.0.1:2567");

struct FakeWallClock {
    qint64 nowMs = 1'766'000'000'000;  // a date in 2025: beyond 32 bits on purpose
    ReconnectTicket::WallClockMs Reader() {
        // Reads the field at each call, so a later change of nowMs reaches the ticket; the clock
        // must outlive it.
        return [this] { return nowMs; };
    }
};

TEST(ReconnectTicketTest, SurvivesARestartThroughTheSqliteStoreWhileFresh) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("settings.sqlite");
    FakeWallClock clock;
    {
        // This scope closes the first store, so what is offered below has to come from the file.
        SqliteSettingsStore settings(file);
        ReconnectTicket ticket(settings, clock.Reader());
        ASSERT_TRUE(ticket.Save(SERVER, "room7:tokA"));
        clock.nowMs += 1000;
        ASSERT_TRUE(ticket.Save(SERVER, "room7:tokB")) << "a new token replaces the old";
    }
    // The age counts from the second save, and one millisecond below the limit is still fresh. The
    // next test shows that the limit itself is too old.
    clock.nowMs += ReconnectTicket::FRESH_FOR_MS - 1;
    SqliteSettingsStore reopened(file);
    ReconnectTicket ticket(reopened, clock.Reader());
    const auto offered = ticket.Offer();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->serverUrl, SERVER);
    EXPECT_EQ(offered->roomId, "room7");
    EXPECT_EQ(offered->reconnectionToken, "room7:tokB");
    EXPECT_TRUE(ticket.Offer()) << "offering keeps it for a second crash";

    ticket.Forget();
    EXPECT_FALSE(ticket.Offer());
    // Another store on the same file shows that the removal was written, not just remembered.
    SqliteSettingsStore afterForget(file);
    EXPECT_FALSE(afterForget.HasKey(ReconnectTicket::TOKEN_KEY));
}

TEST(ReconnectTicketTest, OffersNothingStaleFromTheFutureOrDamagedAndForgetsIt) {
    struct Case {
        const char* name;
        qint64 ageMs;
        const char* damagedKey;
        const char* damagedValue;
    };
    const Case cases[] = {
        {"40 s old", ReconnectTicket::FRESH_FOR_MS, nullptr, nullptr},
        {"saved in the future", -1, nullptr, nullptr},
        {"time not a number", 0, ReconnectTicket::SAVED_AT_KEY, "soon"},
        {"token of another room", 0, ReconnectTicket::TOKEN_KEY, "room8:tok"},
        {"token without its room", 0, ReconnectTicket::TOKEN_KEY, "tok"},
        {"no server", 0, ReconnectTicket::SERVER_KEY, ""},
    };
    for (const Case& c : cases) {
        MemorySettingsStore settings;
        FakeWallClock clock;
        ReconnectTicket ticket(settings, clock.Reader());
        // Each case starts from a good ticket, so only its own age or damage can be the cause of
        // the refusal.
        ASSERT_TRUE(ticket.Save(SERVER, "room7:tok"));
        if (c.damagedKey) {
            settings.SetString(c.damagedKey, c.damagedValue);
        }
        // An age of -1 sets the clock to before the save.
        clock.nowMs += c.ageMs;
        EXPECT_FALSE(ticket.Offer()) << c.name;
        EXPECT_FALSE(settings.HasKey(ReconnectTicket::TOKEN_KEY)) << c.name;
    }
}

TEST(ReconnectTicketTest, RefusesToSaveWhatCouldNotBeUsed) {
    MemorySettingsStore settings;
    ReconnectTicket ticket(settings);
    // A usable token has exactly one colon with text on both sides.
    for (const char* token : {"", "tok", ":tok", "room:", "a:b:c"}) {
        EXPECT_FALSE(ticket.Save(SERVER, token)) << token;
    }
    EXPECT_FALSE(ticket.Save(QUrl(), "room:tok"));
    EXPECT_EQ(settings.SaveCount(), 0);
    settings.SetSaveFails(true);
    EXPECT_FALSE(ticket.Save(SERVER, "room:tok")) << "the store's failure is reported";
}

}  // namespace
}  // namespace quorvane
