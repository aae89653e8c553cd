/*
 * Builds the Privacy Policy and the Terms of Use from string literals compiled into the program;
 * no file, network or translation lookup takes part. Each factory function makes a fresh
 * LegalDocument, fills in the title, date line and intro, lists the sections in reading order and
 * returns it by value. The contact address and country are substituted while the sections are
 * built, so the finished strings hold no placeholders. LegalDocuments calls both factories once
 * per instance and keeps the results, which its constant properties hand to QML.
 */
#include "legal_document.h"

// The maker's contact address and country are settings of the build (TALLOWEN_LEGAL_CONTACT and
// TALLOWEN_LEGAL_COUNTRY); the defaults are this product's.
#ifndef TALLOWEN_LEGAL_CONTACT
#define TALLOWEN_LEGAL_CONTACT "hello@tallowen.app"
#endif
#ifndef TALLOWEN_LEGAL_COUNTRY
// The value is set into running text as it stands, after "law of" in the policy and "laws of" in
// the terms, so a country that takes an article needs it here: "the Netherlands", not
// "Netherlands".
#define TALLOWEN_LEGAL_COUNTRY "Ireland"
#endif

namespace {

// Both documents show this one line. It is filled during static initialisation, so documents must
// not be built from another source file's static objects, whose turn may come earlier. updatedOn()
// itself depends on no other static, which makes the call here independent of that order. The
// space at the end of the literal separates the words from the day.
const QString Updated = QStringLiteral("Last updated ") + LegalDocument::updatedOn();

// Both parameters are strings, so the compiler can't notice them swapped. The body arrives
// finished: callers apply .arg() before passing it, and nothing is substituted later.
LegalSection section(const QString &heading, const QString &body)
{
    // Filled by position, so the order has to match the order in which LegalSection declares its
    // fields.
    return {heading, body};
}

} // namespace

// Written by hand, neither taken from the build nor formatted for the user's locale. Because the
// documents share it, changing it for one also moves the date shown on the other.
QString LegalDocument::updatedOn()
{
    return QStringLiteral("4 November 2026");
}

QString LegalDocument::contactAddress()
{
    // QStringLiteral turns the macro into a UTF-16 literal at compile time, so a build that
    // overrides it has to pass a quoted string; a bare word doesn't compile. The same goes for the
    // country.
    return QStringLiteral(TALLOWEN_LEGAL_CONTACT);
}

// Decides which data-protection law the policy refers to, and both the governing law and the
// courts named in the terms.
QString LegalDocument::makerCountry()
{
    return QStringLiteral(TALLOWEN_LEGAL_COUNTRY);
}

// The text states facts about the app: folder paths, what is synced, which services are contacted,
// how many characters of a password's fingerprint are sent, and time limits in days. Nothing ties
// these sentences to the code that does the work, so a change in that behaviour has to be carried
// over here by hand.
LegalDocument LegalDocument::privacyPolicy()
{
    // Read once for the two sections that give the address, the first one and the one on choices
    // and rights.
    const QString contact = contactAddress();
    LegalDocument document;
    document.title = QStringLiteral("Privacy Policy");
    document.updated = Updated;
    document.intro = QStringLiteral(
        "This policy explains what Tallowen keeps, where it goes and the choices you have. It covers the "
        "Tallowen app for Linux.");
    // The list order is the order of display. Only a body followed by .arg() has its placeholders
    // replaced; a %1 added to another body would be shown to the reader as typed. The section on
    // rights needs two values and passes them in one .arg(contact, country) call, which fills %1
    // and %2 in a single pass, so a percent sign inside the first value can't be mistaken for a
    // place for the second.
    document.sections = {
        section(QStringLiteral("Who we are"),
                QStringLiteral("Tallowen is made by the Tallowen team (“we”). For anything about your data, write to "
                               "%1. We answer every request within 30 days.")
                    .arg(contact)),
        section(QStringLiteral("What stays on your computer"),
                QStringLiteral(
                    "Your profile (your name, Gmail address, picture, age range and how you heard of Tallowen), your "
                    "library (likes, folders and pins), your listening history (for “Made for you” and your stats), "
                    "your settings and your Spotify sign-in stay on this PC. They are kept encrypted in Tallowen’s "
                    "folder inside your data folder (usually ~/.local/share/Tallowen). The key that opens them is "
                    "held by your desktop’s keyring or, when no keyring answers, in a key file that only your user "
                    "can read in your config folder (~/.config/tallowen). Songs from Audius are kept for a while in "
                    "your cache folder (~/.cache/tallowen), so they start at once next time.")),
        section(QStringLiteral("What goes to Tallowen’s server (only if you sign in to a Tallowen account)"),
                QStringLiteral(
                    "When you sign in to a Tallowen account, our account server keeps your Gmail address, your "
                    "account id, when you signed in and your synced library: likes, songs you marked “Not "
                    "interested”, pins, folders and followed artists. That keeps your library the same on every PC. "
                    "The server is hosted for us by Supabase, Inc. (United States). Your listening history is never "
                    "synced; it stays on this PC.")),
        section(QStringLiteral("Emails"),
                QStringLiteral(
                    "We e-mail you only about your account and its security: sign-in codes, security alerts and "
                    "sign-in links. Codes and alerts go out through the e-mail delivery service EmailJS, sign-in "
                    "links through our account server’s mail service; both see your address and the message.")),
        section(QStringLiteral("Services Tallowen talks to"),
                QStringLiteral(
                    "To find and play music Tallowen talks straight to Spotify (when you link it), Audius, the "
                    "public charts of Spotify and Apple, Deezer, ListenBrainz, MusicBrainz, Wikipedia and the lyrics "
                    "service LRCLIB. Like any website, they see your internet address and what you ask for. When you "
                    "choose an app password, Tallowen looks it up in the Pwned Passwords service without sending it: "
                    "only the first five characters of its SHA-1 fingerprint leave your PC. Tallowen also looks for "
                    "updates on our update storage.")),
        section(QStringLiteral("What we don’t do"),
                QStringLiteral(
                    "No ads. We don’t sell or rent your data to anyone. No tracking and no usage analytics. "
                    "Tallowen never sees your Spotify or Google password: you sign in to Spotify on Spotify’s own "
                    "page, and your Gmail address is only used to send you e-mail.")),
        section(QStringLiteral("Your choices and rights"),
                QStringLiteral(
                    "You can change your details in Settings at any time. Signing out of your Tallowen account stops "
                    "syncing. To have the data on our server deleted, or to get a copy of it, write to %1. To remove "
                    "everything from this PC, uninstall Tallowen and delete its folders ~/.local/share/Tallowen, "
                    "~/.cache/tallowen and ~/.config/tallowen. You also have every right that the data-protection "
                    "law of %2 gives you.")
                    .arg(contact, makerCountry())),
        section(QStringLiteral("How long we keep it"),
                QStringLiteral(
                    "Your library stays on our server while your account exists, and is removed within 30 days of "
                    "your asking us to delete it. What is on this PC stays until you delete it.")),
        section(QStringLiteral("Keeping it safe"),
                QStringLiteral(
                    "On this PC your data is encrypted with a key that your desktop keyring keeps, or a key file "
                    "only your user can read. On our server each person can reach only their own record. Tallowen’s "
                    "connections to our server and to the music services are encrypted. Please choose a strong app "
                    "password.")),
        section(QStringLiteral("Changes"),
                QStringLiteral(
                    "If we change this policy in a way that matters, Tallowen shows you the new one and asks you to "
                    "agree again. The date at the top says when it last changed.")),
    };
    return document;
}

// Editing these texts or the date doesn't make anyone agree again. That hangs on
// LegalDocuments::CurrentVersion, now 1, being higher than the version stored for the user, so a
// change that matters, as the last section puts it, has to come with a raised number there.
LegalDocument LegalDocument::termsOfUse()
{
    const QString contact = contactAddress();
    LegalDocument document;
    document.title = QStringLiteral("Terms of Use");
    document.updated = Updated;
    document.intro = QStringLiteral(
        "These terms are an agreement between you and the maker of Tallowen. By using the app you accept them.");
    // Here %1 has a different meaning from section to section: the contact address under "Your
    // account" and "Changes and contact", the country under "Law". With the default country that
    // sentence reads "governed by the laws of Ireland, and its courts decide any dispute."
    document.sections = {
        section(QStringLiteral("Who can use Tallowen"),
                QStringLiteral("You must be at least 13 years old to use Tallowen.")),
        section(QStringLiteral("Your use"),
                QStringLiteral(
                    "Tallowen is for your own personal, non-commercial listening. Don’t copy, resell, take apart or "
                    "change the app, get around its security or limits, misuse its server, or use it to break the "
                    "law or anyone’s rights.")),
        section(QStringLiteral("Music and other services"),
                QStringLiteral(
                    "Tallowen hosts no music and owns none. Songs come from services such as Spotify and Audius, "
                    "under their own terms. Playing Spotify songs needs a Spotify Premium account and Spotify’s "
                    "permission. Tallowen isn’t made or endorsed by any of these services.")),
        section(QStringLiteral("Your account"),
                QStringLiteral(
                    "Keep your app password and your Gmail account safe. You are responsible for your account. If "
                    "you think someone else is using it, write to %1.")
                    .arg(contact)),
        section(QStringLiteral("Updates"),
                QStringLiteral(
                    "Tallowen looks for updates and downloads them by itself. Every update is signed, and Tallowen "
                    "checks the signature before it installs one. Features may change from one version to the next.")),
        section(QStringLiteral("Paid features"),
                QStringLiteral(
                    "If Tallowen ever offers a paid feature, you’ll see its price and terms before you pay. Tallowen "
                    "never sells anyone’s music.")),
        section(QStringLiteral("No guarantee"),
                QStringLiteral(
                    "We work to keep Tallowen running well, but we can’t promise that it’s always available or free "
                    "of errors, or that every song plays.")),
        section(QStringLiteral("Limits on responsibility"),
                QStringLiteral(
                    "As far as the law allows, we aren’t responsible for indirect losses, lost data or problems with "
                    "other services. Nothing here takes away the rights you have as a consumer.")),
        section(QStringLiteral("Ending"),
                QStringLiteral(
                    "You can stop using Tallowen at any time. We may suspend an account that breaks these terms or "
                    "harms others.")),
        section(QStringLiteral("Law"),
                QStringLiteral("These terms are governed by the laws of %1, and its courts decide any dispute.")
                    .arg(makerCountry())),
        section(QStringLiteral("Changes and contact"),
                QStringLiteral(
                    "If we change these terms in a way that matters, you’ll be asked to agree again. Questions go "
                    "to %1.")
                    .arg(contact)),
    };
    return document;
}
