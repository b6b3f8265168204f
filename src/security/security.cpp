/*
 * Keeps the program's users, their rights per area and the live sessions in two store files of the
 * data folder, and hands out login handles. setDataFolder picks the folder and closes whatever was
 * open; the files are opened lazily on first use, and the users file is probed first so a damaged
 * one refuses logins instead of ending the program. login checks the hashed password, writes a
 * session row, checks the restore mark and only then issues a new handle; every call that takes a
 * handle re-reads the current user, so a deletion made at another station shows at once. Writes
 * run inside store transactions and re-read the record before a put. Only one session is held at a
 * time; refresh keeps its row alive, and the next startSession at any station drops rows whose
 * heartbeat is older than staleSeconds.
 */
#include "security/security.h"

#include "data/file_names.h"
#include "data/files.h"
#include "data/restore_mark.h"
#include "data/text.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <tuple>

#include <unistd.h>

namespace saldora::security {

using files::SegArea;
using files::SegDireito;
using files::SegSessao;
using files::SegUsuario;

namespace {

// Records fetched per cursor page by forEach.
constexpr int kPage = 64;

Error error(int code, std::string text) {
    return Error{code, std::move(text)};
}

// Passwords are clipped the same way when hashed and when checked, so a stored hash and a typed
// password stay comparable.
std::string clipped(std::string_view s) {
    return std::string(fixed::clip(s));
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "ção" is 5 bytes and 3
// characters.
size_t characters(std::string_view utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A text for a field of the files: clipped, converted to cp1252 and within the width.
Result<std::string> storedText(std::string_view utf8, int width, const std::string& what,
                               bool required) {
    // The width is checked on the cp1252 bytes, one byte per character, after conversion; text
    // with no cp1252 form is refused before that.
    auto text = cp1252::fromUtf8(fixed::clip(utf8));
    if (!text) return error(errc::InvalidText, what + ": " + text.error().text);
    if (required && fixed::isBlank(*text))
        return error(errc::InvalidText, what + " não pode ficar em branco.");
    if (text->size() > static_cast<size_t>(width))
        return error(errc::InvalidText,
                     what + " pode ter no máximo " + std::to_string(width) + " caracteres.");
    return text;
}

// Converts a stored record to the shown form; administrador is any nonzero value.
User shown(const SegUsuario& u) {
    return User{u.id, cp1252::toUtf8(u.login), cp1252::toUtf8(u.nome), u.administrador != 0};
}

std::string randomToken() {
    // Half as many random bytes as the token is wide, since hex writes two characters per byte;
    // the extra char in `hex` is the terminator sodium_bin2hex writes.
    unsigned char bytes[files::kTokenWidth / 2];
    randombytes_buf(bytes, sizeof bytes);
    char hex[files::kTokenWidth + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

std::string hostName() {
    // Zero-filled, and only size-1 is offered to gethostname, so the name stays terminated even
    // when cut.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "?";
    return name;
}

const store::Key& key(const store::Table& table, const char* name) {
    // Dereferenced without a check: the key name must exist in the table's layout.
    return *table.key(name);
}

// Reads the records of R in the order of a key from a prefix on; `f` answers whether to go on.
template <class R, class F>
Status forEach(store::Database& db, const char* keyName, const std::vector<store::Value>& prefix,
               F&& f) {
    // Stops when a page comes back empty or when `f` returns false; an error from any page ends
    // the walk with that error, possibly after `f` has already seen earlier records.
    const store::Table& table = R::table();
    store::Cursor cursor(db, table, key(table, keyName));
    cursor.seekAtOrAfter(prefix);
    for (;;) {
        auto page = cursor.page(kPage);
        if (!page) return page.error();
        if (page->empty()) return {};
        for (const store::Record& r : *page)
            if (!f(fromRecord<R>(r))) return {};
    }
}

// The first record at or after the key value, when `matches` accepts it.
template <class R, class M>
Result<std::optional<R>> first(store::Database& db, const char* keyName,
                               const std::vector<store::Value>& value, M&& matches) {
    const store::Table& table = R::table();
    store::Cursor cursor(db, table, key(table, keyName));
    // The seek lands on the first key at or after `value`, which can belong to another record, so
    // `matches` decides whether it is the one wanted.
    cursor.seekAtOrAfter(value);
    auto r = cursor.next();
    if (!r) return r.error();
    if (!*r) return std::optional<R>();
    R typed = fromRecord<R>(**r);
    if (!matches(typed)) return std::optional<R>();
    return std::optional<R>(std::move(typed));
}

template <class R> Status add(store::Database& db, R& typed) {
    // After the write, `typed` is rebuilt from the record, which picks up what the store set on
    // it, such as position and version.
    auto record = toRecord(typed);
    if (!record) return record.error();
    if (Status s = db.add(*record); !s) return s;
    typed = fromRecord<R>(*record);
    return {};
}

template <class R> Status put(store::Database& db, R& typed) {
    auto record = toRecord(typed);
    if (!record) return record.error();
    if (Status s = db.put(*record); !s) return s;
    typed = fromRecord<R>(*record);
    return {};
}

template <class R> Status remove(store::Database& db, const R& typed) {
    // Only position and version are filled in; the removal names the record by them.
    store::Record r(R::table());
    r.position = typed.position;
    r.version = typed.version;
    return db.remove(r);
}

Result<std::optional<SegDireito>> rightsRecord(store::Database& db, int32_t user,
                                               const std::string& area) {
    // The key is user then area; the area is compared without case, since the seek itself may land
    // on a neighbour.
    return first<SegDireito>(
        db, "SEGD:KEY_USUARIO_AREA", {int64_t{user}, area}, [&](const SegDireito& d) {
            return d.usuario == user && cp1252::compareNoCase(d.area, area) == 0;
        });
}

// Always yields at least one name: "" gives {""}, "a||b" gives {"a", "", "b"}; on the last piece
// bar is npos and substr takes the rest.
std::vector<std::string> splitRights(std::string_view joined) {
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        size_t bar = joined.find('|', start);
        names.emplace_back(joined.substr(start, bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return names;
}

const char* const kStoreFailed = "A nova senha não pôde ser gravada. Tente outra vez.";

} // namespace

std::string passwordChangeText(PasswordChange result) {
    switch (result) {
    case PasswordChange::Changed:
        return "Senha alterada.";
    case PasswordChange::NotLoggedIn:
        return "Nenhum usuário está conectado.";
    case PasswordChange::WrongCurrent:
        return "A senha atual não confere.";
    case PasswordChange::EmptyNew:
        return "A nova senha não pode ficar em branco.";
    case PasswordChange::TooLong:
        return "A nova senha pode ter no máximo " + std::to_string(kPasswordWidth) + " caracteres.";
    case PasswordChange::InvalidCharacter:
        return "A nova senha tem um caractere que não pode ser digitado no login.";
    case PasswordChange::RepetitionDiffers:
        return "A nova senha e a sua repetição não conferem. Digite-as outra vez.";
    case PasswordChange::SameAsCurrent:
        return "A nova senha deve ser diferente da atual.";
    case PasswordChange::NotStored:
        return kStoreFailed;
    }
    // Reached only for a value outside the listed cases.
    return {};
}

Security::Security() : Security(Options{}) {}

Security::Security(Options options)
    : options_(std::move(options)), hasher_(options_.limits),
      usersFile_(files::layouts::seguranca()), sessionsFile_(files::layouts::segsessao()) {
    // Default clock: seconds since the epoch as a double, matching the inicio and sinal fields of
    // sessions.
    if (!options_.clock)
        options_.clock = [] {
            using namespace std::chrono;
            return duration<double>(system_clock::now().time_since_epoch()).count();
        };
    // Station and process default to the host name and this process id, shown later by
    // connections().
    if (options_.station.empty()) options_.station = hostName();
    if (options_.process == 0) options_.process = static_cast<int32_t>(getpid());
}

Security::~Security() {
    // closeTables ends the session first, so the session row is removed while the file is still
    // open.
    closeTables();
}

double Security::now() const {
    return options_.clock();
}

void Security::setDataFolder(const std::string& folder) {
    // Setting the same folder keeps the open files and the session.
    if (folder == folder_) return;
    closeTables();
    folder_ = folder;
    usersFile_.setLocation(folder);
    sessionsFile_.setLocation(folder);
}

void Security::closeTables() {
    // endSession has to run while sessionsOpen_ is still true, or the session row would be left to
    // go stale.
    endSession();
    if (usersOpen_) CloseDataFile(usersFile_);
    if (sessionsOpen_) CloseDataFile(sessionsFile_);
    usersOpen_ = sessionsOpen_ = false;
}

// A file that cannot be opened ends the program with the standard warnings, as every data file
// does: nobody works without the users.
Result<store::Database*> Security::opened(DataFile& file, bool& open) {
    // Without a folder nothing is opened and the caller gets NoDataFolder.
    if (folder_.empty())
        return error(errc::NoDataFolder, "A pasta de dados ainda não foi definida.");
    if (!open) {
        OpenDataFile(file);
        open = true;
    }
    return &file.db();
}

Result<store::Database*> Security::usersDb() {
    // The probe runs only before the first opening; once usersOpen_ is set, the file is used as it
    // is.
    if (!usersOpen_ && !folder_.empty())
        if (Status s = usersFileUsable(); !s) return s.error();
    return opened(usersFile_, usersOpen_);
}

namespace {
Error noSecurityFile() {
    return error(
        errc::NoSecurityFile,
        "O arquivo de segurança (SEGURANCA) não existe ou está danificado, e a pasta de "
        "dados já tem arquivos de dados: ninguém pode entrar.|Quem cuida da pasta de dados "
        "deve criar um administrador com \"saldora-dados administrador\".");
}
} // namespace

bool Security::holdsDataFiles() const {
    // Any one of these files in the folder counts as a folder already in use.
    for (const auto* layout :
         {&saldora::files::layouts::cadfil1(), &saldora::files::layouts::cadmov1(),
          &saldora::files::layouts::tabmov1(), &saldora::files::layouts::usuario()}) {
        // The error_code overload of exists keeps a failure from throwing; a failure reads as not
        // present.
        std::error_code ec;
        if (std::filesystem::exists(
                file_names::resolveIn(folder_, store::withDefaultExtension(layout->physicalName)),
                ec))
            return true;
    }
    return false;
}

// Looked at before the file is opened: a damaged SEGURANCA must refuse the login, not end the
// program as a damaged data file does.
Status Security::usersFileUsable() {
    // A missing file is acceptable only in a folder with no data files yet, where the first user
    // will create it.
    const std::string path = file_names::resolve(usersFile_.path());
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return holdsDataFiles() ? noSecurityFile() : Status{};
    // The file is only probed here, never created; errors other than damage or a wrong layout are
    // left for the real opening to meet.
    auto probe = store::Database::open(path, usersFile_.layout(), store::Database::Create::Never,
                                       store::Database::Verify::Layout);
    if (!probe && (probe.error().code == store::errc::InvalidDataFile ||
                   probe.error().code == store::errc::WrongLayout))
        return noSecurityFile();
    return {};
}
Result<store::Database*> Security::sessionsDb() { return opened(sessionsFile_, sessionsOpen_); }

// ---------------------------------------------------------------------------------------------
// Users

Result<std::optional<SegUsuario>> Security::userByLogin(std::string_view login) {
    // Blank or non-cp1252 logins match nobody instead of failing, and the login is compared
    // without case.
    auto db = usersDb();
    if (!db) return db.error();
    auto text = cp1252::fromUtf8(fixed::clip(login));
    if (!text || fixed::isBlank(*text)) return std::optional<SegUsuario>();
    return first<SegUsuario>(**db, "SEGU:KEY_LOGIN", {*text}, [&](const SegUsuario& u) {
        return cp1252::compareNoCase(u.login, *text) == 0;
    });
}

Result<std::optional<SegUsuario>> Security::userById(store::Database& db, int32_t id) {
    return first<SegUsuario>(db, "SEGU:KEY_ID", {int64_t{id}},
                             [&](const SegUsuario& u) { return u.id == id; });
}

Result<int> Security::administratorCount(store::Database& db) {
    int count = 0;
    // Walks every user by id; a count of administrators, not of users.
    Status s = forEach<SegUsuario>(db, "SEGU:KEY_ID", {}, [&](const SegUsuario& u) {
        count += u.administrador != 0;
        return true;
    });
    if (!s) return s.error();
    return count;
}

Result<int64_t> Security::countUsers() {
    auto db = usersDb();
    if (!db) return db.error();
    return (*db)->count(SegUsuario::table());
}

// Creates user id 1 as administrator, and only in an empty users file in a folder without data
// files.
Status Security::insertFirstUser(std::string_view login, std::string_view name,
                                 std::string_view password) {
    auto db = usersDb();
    if (!db) return db.error();
    auto storedLogin = storedText(login, files::kLoginWidth, "O login", true);
    if (!storedLogin) return storedLogin.error();
    auto storedName = storedText(name, files::kNameWidth, "O nome", false);
    if (!storedName) return storedName.error();
    auto hash = hasher_.hash(clipped(password));
    if (!hash) return hash.error();

    store::Transaction tx(**db);
    if (!tx.status()) return tx.status();
    // The count is taken after the transaction has begun, not before.
    auto count = (*db)->count(SegUsuario::table());
    if (!count) return count.error();
    if (*count > 0) return error(errc::UsersExist, "O sistema já tem usuários.");
    // Refused so that a folder whose SEGURANCA was lost cannot be taken over by creating a first
    // user.
    if (holdsDataFiles()) return noSecurityFile();
    SegUsuario user;
    user.id = 1; // later users get random ids from 2 on
    user.login = *storedLogin;
    user.nome = *storedName;
    user.senha = *hash;
    user.administrador = 1;
    if (Status s = add(**db, user); !s) return s;
    return tx.commit();
}

// Makes `login` an administrator with this password, creating the user when the login is unknown;
// unlike the other writes it needs no handle and works on a missing users file.
Status Security::installAdministrator(std::string_view login, std::string_view name,
                                      std::string_view password) {
    if (folder_.empty())
        return error(errc::NoDataFolder, "A pasta de dados ainda não foi definida.");
    auto storedLogin = storedText(login, files::kLoginWidth, "O login", true);
    if (!storedLogin) return storedLogin.error();
    auto storedName = storedText(name, files::kNameWidth, "O nome", false);
    if (!storedName) return storedName.error();
    auto storedPassword = storedText(password, kPasswordWidth, "A senha", true);
    if (!storedPassword) return storedPassword.error();
    auto hash = hasher_.hash(clipped(password));
    if (!hash) return hash.error();
    if (!usersOpen_) {
        if (Status s = usersFileUsable();
            !s && s.error().code == errc::NoSecurityFile &&
            std::filesystem::exists(file_names::resolve(usersFile_.path())))
            return s; // damaged: the caller keeps it aside first
    }
    auto db = opened(usersFile_, usersOpen_);
    if (!db) return db.error();
    store::Transaction tx(**db);
    if (!tx.status()) return tx.status();
    // usersOpen_ is set by now, so userByLogin skips the probe and reuses the open file.
    auto existing = userByLogin(login);
    if (!existing) return existing.error();
    SegUsuario u;
    if (*existing) {
        u = **existing;
    } else {
        u.login = *storedLogin;
        u.nome = *storedName;
        auto count = (*db)->count(SegUsuario::table());
        if (!count) return count.error();
        // The first user in an empty file gets id 1; otherwise ids are drawn until a free one
        // turns up.
        for (u.id = *count == 0 ? 1 : 0; u.id == 0;) {
            // randombytes_uniform(INT32_MAX - 1) gives 0 to INT32_MAX - 2, so the id falls in 2 to
            // INT32_MAX, never 0 or 1 and without overflow.
            int32_t id = static_cast<int32_t>(randombytes_uniform(INT32_MAX - 1)) + 2;
            auto taken = userById(**db, id);
            if (!taken) return taken.error();
            if (!*taken) u.id = id;
        }
    }
    u.senha = *hash;
    u.administrador = 1;
    // A known login keeps its id, name and rights, and gets only the new password and the
    // administrator flag.
    if (Status s = *existing ? put(**db, u) : add(**db, u); !s) return s;
    return tx.commit();
}

// ---------------------------------------------------------------------------------------------
// Logins

Result<SegUsuario> Security::verified(std::string_view login, std::string_view password) {
    // Verify runs even for an unknown login, against the dummy hash, so an unknown login and a
    // wrong password go through the same hashing work and give the same refusal.
    const std::string& dummy = hasher_.dummyHash();
    auto user = userByLogin(login);
    if (!user) return user.error();
    const std::string typed = clipped(password);
    // verify comes before has_value so it always runs; the user must also exist for the login to
    // pass.
    bool ok = hasher_.verify(*user ? (*user)->senha : dummy, typed) && user->has_value();
    if (!ok) return error(errc::Refused, "Login ou senha inválidos.");
    SegUsuario u = **user;
    // The record is read again inside the transaction before the put; u takes the renewed hash
    // only when both put and commit succeed.
    if (hasher_.needsRehash(u.senha)) { // best effort: the login stands either way
        auto db = usersDb();
        auto renewed = hasher_.hash(typed);
        if (db && renewed) {
            store::Transaction tx(**db);
            auto fresh = userById(**db, u.id);
            if (tx.status() && fresh && *fresh) {
                SegUsuario r = **fresh;
                r.senha = *renewed;
                if (put(**db, r) && tx.commit()) u = r;
            }
        }
    }
    return u;
}

Result<Handle> Security::login(std::string_view login, std::string_view password) {
    auto user = verified(login, password);
    if (!user) return user.error();
    // A previous session of this object is closed before the new one is written.
    endSession();
    if (Status s = startSession(user->id); !s) return s.error();
    // A restore may have begun since the program opened the folder. It writes its mark before it
    // looks at the sessions, and a login looks at the mark after its session is written: one of
    // them always sees the other.
    if (auto refusal = restore_mark::restoreRefusal(folder_); refusal && !folder_.empty()) {
        endSession();
        return error(errc::RestoreUnfinished, *refusal);
    }
    // The handle is issued only after every check passes; a refused login leaves no session and no
    // handle.
    session_.handle = ++lastHandle_;
    return session_.handle;
}

// Switches the session to another user under the same handle, so code holding the handle keeps
// working; the old session stays in place when verification fails.
Status Security::changeLogin(Handle handle, std::string_view login, std::string_view password) {
    if (!isLoggedIn(handle)) return error(errc::NotLoggedIn, "Nenhum usuário está conectado.");
    auto user = verified(login, password);
    if (!user) return user.error();
    endSession();
    if (Status s = startSession(user->id); !s) return s;
    // startSession leaves handle 0; the caller's handle is put back on the new session.
    session_.handle = handle;
    return {};
}

void Security::logout(Handle handle) {
    // A stale or foreign handle leaves the current session alone.
    if (isLoggedIn(handle)) endSession();
}

bool Security::isLoggedIn(Handle handle) const {
    // Handle 0 never counts as logged in, even when no session is held.
    return handle != 0 && handle == session_.handle;
}

Result<User> Security::currentUser(Handle handle) {
    if (!isLoggedIn(handle)) return error(errc::NotLoggedIn, "Nenhum usuário está conectado.");
    auto db = usersDb();
    if (!db) return db.error();
    // Reads the user again on every call, so rights changes and deletions made elsewhere apply at
    // once.
    auto user = userById(**db, session_.user);
    if (!user) return user.error();
    if (!*user) return error(errc::NoSuchUser, "Este usuário foi excluído por outra estação.");
    User u = shown(**user);
    // The super user counts as administrator here without the stored flag changing.
    if (!superUser_.empty() && cp1252::compareNoCase((*user)->login, superUser_) == 0)
        u.administrator = true;
    return u;
}

Result<bool> Security::checkPassword(Handle handle, std::string_view password) {
    auto user = currentUser(handle);
    if (!user) return user.error();
    auto db = usersDb();
    if (!db) return db.error();
    auto stored = userById(**db, user->id);
    if (!stored) return stored.error();
    // A user deleted between the two reads gives false rather than an error.
    return *stored && hasher_.verify((*stored)->senha, clipped(password));
}

PasswordChange Security::changePassword(Handle handle, std::string_view current,
                                        std::string_view newPassword, std::string_view repeated) {
    auto user = currentUser(handle);
    if (!user) return PasswordChange::NotLoggedIn;
    auto db = usersDb();
    if (!db) return PasswordChange::NotStored;
    auto stored = userById(**db, user->id);
    if (!stored || !*stored) return PasswordChange::NotStored;
    // Checks run in this order, so a wrong current password is reported before any fault of the
    // new one.
    const std::string old = clipped(current), typed = clipped(newPassword);
    if (!hasher_.verify((*stored)->senha, old)) return PasswordChange::WrongCurrent;
    if (typed.empty()) return PasswordChange::EmptyNew;
    // The limit counts characters, not bytes: a password of accented letters is not cut short by
    // its UTF-8 length.
    if (characters(typed) > static_cast<size_t>(kPasswordWidth)) return PasswordChange::TooLong;
    // A password with no cp1252 form is refused, since the login converts what is typed.
    if (!cp1252::fromUtf8(typed)) return PasswordChange::InvalidCharacter;
    if (clipped(repeated) != typed) return PasswordChange::RepetitionDiffers;
    if (typed == old) return PasswordChange::SameAsCurrent;
    auto hash = hasher_.hash(typed);
    if (!hash) return PasswordChange::NotStored;

    // The record is read again under the transaction so the put uses its current version.
    store::Transaction tx(**db);
    if (!tx.status()) return PasswordChange::NotStored;
    auto fresh = userById(**db, user->id);
    if (!fresh || !*fresh) return PasswordChange::NotStored;
    SegUsuario u = **fresh;
    u.senha = *hash;
    if (!put(**db, u) || !tx.commit()) return PasswordChange::NotStored;
    return PasswordChange::Changed;
}

// ---------------------------------------------------------------------------------------------
// Rights

void Security::setSuperUser(std::string_view login) {
    // A login with no cp1252 form clears the super user rather than keeping an old one.
    auto text = cp1252::fromUtf8(fixed::clip(login));
    superUser_ = text ? *text : std::string();
}

Result<bool> Security::isAdministrator(Handle handle) {
    auto user = currentUser(handle);
    if (!user) {
        int code = user.error().code;
        // Having no user or a deleted user answers false instead of an error; other errors pass
        // through.
        if (code == errc::NotLoggedIn || code == errc::NoSuchUser) return false;
        return user.error();
    }
    return user->administrator;
}

Result<User> Security::administrator(Handle handle) {
    auto user = currentUser(handle);
    if (!user) return user.error();
    if (!user->administrator)
        return error(errc::AdministratorsOnly, "Somente um administrador pode fazer isso.");
    return user;
}

Result<uint32_t> Security::allowed(Handle handle, std::string_view area) {
    auto user = currentUser(handle);
    if (!user) {
        int code = user.error().code;
        // As in isAdministrator, no user or a deleted user gets no rights rather than an error.
        if (code == errc::NotLoggedIn || code == errc::NoSuchUser) return 0u;
        return user.error();
    }
    // Administrators get every right without any rights record being read.
    if (user->administrator) return kEveryRight;
    auto name = cp1252::fromUtf8(fixed::clip(area));
    if (!name) return 0u;
    auto db = usersDb();
    if (!db) return db.error();
    auto rights = rightsRecord(**db, user->id, *name);
    if (!rights) return rights.error();
    // An area without a record for this user gives 0.
    return *rights ? (*rights)->direitos : 0u;
}

Status Security::registerArea(std::string_view area, std::string_view rights) {
    // Stores an area's right names as one text joined by '|', padded to kRightsPerArea slots, so a
    // right keeps its bit position.
    auto name = storedText(area, files::kAreaWidth, "O nome da área", true);
    if (!name) return name.error();
    auto joined = cp1252::fromUtf8(rights);
    if (!joined) return error(errc::InvalidText, "Os direitos: " + joined.error().text);
    std::vector<std::string> names = splitRights(*joined);
    if (names.size() > static_cast<size_t>(kRightsPerArea))
        return error(errc::TooManyRights,
                     "Uma área tem no máximo " + std::to_string(kRightsPerArea) + " direitos.");
    // Pads with empty names: with four slots, "Ler|Gravar" is stored as "Ler|Gravar||".
    names.resize(kRightsPerArea);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i ? "|" : "") + clipped(names[i]);

    auto db = usersDb();
    if (!db) return db.error();
    store::Transaction tx(**db);
    if (!tx.status()) return tx.status();
    auto stored = first<SegArea>(**db, "SEGA:KEY_AREA", {*name}, [&](const SegArea& a) {
        return cp1252::compareNoCase(a.area, *name) == 0;
    });
    if (!stored) return stored.error();
    // An unchanged area writes nothing, and the transaction is dropped without a commit.
    if (*stored && (*stored)->direitos == text) return {};
    SegArea a = *stored ? **stored : SegArea{};
    a.area = *name;
    a.direitos = text;
    if (Status s = *stored ? put(**db, a) : add(**db, a); !s) return s;
    return tx.commit();
}

Result<std::vector<Area>> Security::areas() {
    auto db = usersDb();
    if (!db) return db.error();
    std::vector<Area> list;
    Status s = forEach<SegArea>(**db, "SEGA:KEY_AREA", {}, [&](const SegArea& a) {
        Area shownArea{cp1252::toUtf8(a.area), {}};
        for (const std::string& n : splitRights(a.direitos))
            shownArea.rights.push_back(cp1252::toUtf8(n));
        // Each area shows exactly kRightsPerArea names, padded with empty ones or cut to that
        // many.
        shownArea.rights.resize(kRightsPerArea);
        list.push_back(std::move(shownArea));
        return true;
    });
    if (!s) return s.error();
    return list;
}

Result<Area> Security::area(std::string_view name) {
    auto list = areas();
    if (!list) return list.error();
    auto wanted = cp1252::fromUtf8(fixed::clip(name));
    for (Area& a : *list)
        if (wanted && cp1252::compareNoCase(*cp1252::fromUtf8(a.name), *wanted) == 0) return a;
    // An unknown area is not an error: it comes back with the clipped name and empty right names.
    return Area{clipped(name), std::vector<std::string>(kRightsPerArea)};
}

// ---------------------------------------------------------------------------------------------
// Upkeep

Result<std::vector<User>> Security::users(Handle handle) {
    if (auto admin = administrator(handle); !admin) return admin.error();
    auto db = usersDb();
    if (!db) return db.error();
    std::vector<User> list;
    // Listed in login order, the order of the key walked.
    Status s = forEach<SegUsuario>(**db, "SEGU:KEY_LOGIN", {}, [&](const SegUsuario& u) {
        list.push_back(shown(u));
        return true;
    });
    if (!s) return s.error();
    return list;
}

Result<User> Security::addUser(Handle handle, std::string_view login, std::string_view name,
                               bool administrator) {
    if (auto admin = this->administrator(handle); !admin) return admin.error();
    auto storedLogin = storedText(login, files::kLoginWidth, "O login", true);
    if (!storedLogin) return storedLogin.error();
    auto storedName = storedText(name, files::kNameWidth, "O nome", false);
    if (!storedName) return storedName.error();
    // A new user's first password is the login itself; resetPassword sets it back to that.
    auto hash = hasher_.hash(clipped(login)); // the first password is the login
    if (!hash) return hash.error();

    auto db = usersDb();
    if (!db) return db.error();
    store::Transaction tx(**db);
    if (!tx.status()) return tx.status().error();
    auto existing = userByLogin(login);
    if (!existing) return existing.error();
    if (*existing)
        return error(errc::DuplicateLogin, "Já existe um usuário com o login " +
                                               cp1252::toUtf8((*existing)->login) + ".");
    SegUsuario u;
    u.login = *storedLogin;
    u.nome = *storedName;
    u.senha = *hash;
    u.administrador = administrator ? 1 : 0;
    // Ids are drawn at random, so that a deleted user's id never comes back through the
    // position or a counter: rights and sessions of the deleted user name nobody.
    for (;;) {
        // Same range as in installAdministrator: 2 to INT32_MAX, drawn until an id is free.
        u.id = static_cast<int32_t>(randombytes_uniform(INT32_MAX - 1)) + 2;
        auto taken = userById(**db, u.id);
        if (!taken) return taken.error();
        if (!*taken) break;
    }
    if (Status s = add(**db, u); !s) return s.error();
    if (Status s = tx.commit(); !s) return s.error();
    return shown(u);
}

Status Security::changeUser(Handle handle, int32_t id, std::string_view name, bool administrator) {
    if (auto admin = this->administrator(handle); !admin) return admin.error();
    auto storedName = storedText(name, files::kNameWidth, "O nome", false);
    if (!storedName) return storedName.error();
    auto db = usersDb();
    if (!db) return db.error();
    store::Transaction tx(**db);
    if (!tx.status()) return tx.status();
    auto user = userById(**db, id);
    if (!user) return user.error();
    if (!*user) return error(errc::NoSuchUser, "Este usuário foi excluído por outra estação.");
    SegUsuario u = **user;
    // Administrators are counted before this change, so demoting the only one is refused, e.g. a
    // count of 1.
    if (u.administrador && !administrator) {
        auto count = administratorCount(**db);
        if (!count) return count.error();
        if (*count <= 1)
            return error(errc::LastAdministrator,
                         "O sistema precisa de ao menos um administrador: " +
                             cp1252::toUtf8(u.login) + " é o último.");
    }
    u.nome = *storedName;
    u.administrador = administrator ? 1 : 0;
    if (Status s = put(**db, u); !s) return s;
    return tx.commit();
}

Status Security::resetPassword(Handle handle, int32_t id) {
    if (auto admin = administrator(handle); !admin) return admin.error();
    auto db = usersDb();
    if (!db) return db.error();
    store::Transaction tx(**db);
    if (!tx.status()) return tx.status();
    auto user = userById(**db, id);
    if (!user) return user.error();
    if (!*user) return error(errc::NoSuchUser, "Este usuário foi excluído por outra estação.");
    SegUsuario u = **user;
    auto hash = hasher_.hash(cp1252::toUtf8(u.login));
    if (!hash) return hash.error();
    u.senha = *hash;
    if (Status s = put(**db, u); !s) return s;
    return tx.commit();
}

Status Security::deleteUser(Handle handle, int32_t id) {
    auto admin = administrator(handle);
    if (!admin) return admin.error();
    // The id is the stored user's own, so the super user is also kept from deleting their own
    // user.
    if (admin->id == id)
        return error(errc::DeletingYourself, "Você não pode excluir o seu próprio usuário.");
    auto db = usersDb();
    if (!db) return db.error();
    store::Transaction tx(**db);
    if (!tx.status()) return tx.status();
    auto user = userById(**db, id);
    if (!user) return user.error();
    // Deleting a user already gone succeeds, without a commit.
    if (!*user) return {}; // gone already
    if ((*user)->administrador) {
        auto count = administratorCount(**db);
        if (!count) return count.error();
        if (*count <= 1)
            return error(errc::LastAdministrator,
                         "O último administrador do sistema não pode ser excluído.");
    }
    std::vector<SegDireito> rights;
    // The walk starts at this user's first rights and stops at the first record of another user;
    // the records are removed only after the walk ends.
    Status s =
        forEach<SegDireito>(**db, "SEGD:KEY_USUARIO_AREA", {int64_t{id}}, [&](const SegDireito& d) {
            if (d.usuario != id) return false;
            rights.push_back(d);
            return true;
        });
    if (!s) return s;
    for (const SegDireito& d : rights)
        if (Status r = remove(**db, d); !r) return r;
    if (Status r = remove(**db, **user); !r) return r;
    return tx.commit();
}

Result<std::map<int32_t, uint32_t>> Security::rights(Handle handle, std::string_view area) {
    if (auto admin = administrator(handle); !admin) return admin.error();
    auto name = cp1252::fromUtf8(fixed::clip(area));
    if (!name) return std::map<int32_t, uint32_t>();
    auto db = usersDb();
    if (!db) return db.error();
    std::map<int32_t, uint32_t> masks;
    // Walks every rights record and keeps those of this area, giving user id to bit mask.
    Status s = forEach<SegDireito>(**db, "SEGD:KEY_USUARIO_AREA", {}, [&](const SegDireito& d) {
        if (cp1252::compareNoCase(d.area, *name) == 0) masks[d.usuario] = d.direitos;
        return true;
    });
    if (!s) return s.error();
    return masks;
}

Status Security::changeRights(Handle handle, std::string_view area,
                              const std::vector<RightsChange>& changes) {
    if (auto admin = administrator(handle); !admin) return admin.error();
    auto name = storedText(area, files::kAreaWidth, "O nome da área", true);
    if (!name) return name.error();
    auto db = usersDb();
    if (!db) return db.error();
    store::Transaction tx(**db);
    if (!tx.status()) return tx.status();
    for (const RightsChange& change : changes) {
        auto user = userById(**db, change.user);
        if (!user) return user.error();
        if (!*user) continue;
        auto stored = rightsRecord(**db, change.user, *name);
        if (!stored) return stored.error();
        // A user with no record starts from mask 0 and gets a new record even when the mask stays
        // 0.
        SegDireito d = *stored ? **stored : SegDireito{{}, change.user, *name, 0};
        // Grants are applied before revokes, so a bit in both ends up off: old 0101, grant 0010,
        // revoke 0100 gives 0011.
        const uint32_t mask = (d.direitos | change.grant) & ~change.revoke;
        // Unchanged masks are not rewritten; users deleted meanwhile were skipped above.
        if (*stored && mask == d.direitos) continue;
        d.direitos = mask;
        if (Status s = *stored ? put(**db, d) : add(**db, d); !s) return s;
    }
    return tx.commit();
}

// ---------------------------------------------------------------------------------------------
// Sessions

Status Security::startSession(int32_t user) {
    // Writes a session row for `user` with a fresh random token and makes it the current session
    // with handle 0; the caller sets the handle.
    auto db = sessionsDb();
    if (!db) return db.error();
    const double t = now();
    store::Transaction tx(**db);
    if (!tx.status()) return tx.status();
    // Sessions of stations that stopped without logging out are dropped here.
    std::vector<SegSessao> stale;
    Status s = forEach<SegSessao>(**db, "SEGS:KEY_SESSAO", {}, [&](const SegSessao& r) {
        // sinal is the last heartbeat: a row older than staleSeconds belongs to a station that
        // stopped without logging out.
        if (t - r.sinal > options_.staleSeconds) stale.push_back(r);
        return true;
    });
    if (!s) return s;
    for (const SegSessao& r : stale)
        if (Status d = remove(**db, r); !d) return d;
    SegSessao r = sessionRecord(randomToken(), user, t);
    if (Status a = add(**db, r); !a) return a;
    if (Status c = tx.commit(); !c) return c;
    session_ = Session{0, user, r.sessao, t};
    return {};
}

SegSessao Security::sessionRecord(const std::string& token, int32_t user, double since) const {
    // A station name with no cp1252 form is stored as "?", and it is fitted to the field width.
    auto station = cp1252::fromUtf8(options_.station);
    SegSessao r;
    r.sessao = token;
    r.usuario = user;
    r.estacao = fixed::fit(station ? *station : std::string("?"), files::kStationWidth);
    r.processo = options_.process;
    r.inicio = r.sinal = since;
    return r;
}

void Security::endSession() {
    // Nothing to do when no session is held.
    if (session_.handle == 0 && session_.token.empty()) return;
    const std::string token = session_.token;
    // The session is cleared before the row is touched, so it ends even when the removal fails.
    session_ = Session{};
    // The sessions file is never opened just to remove a row.
    if (!sessionsOpen_ || token.empty()) return;
    store::Database& db = sessionsFile_.db();
    auto r = first<SegSessao>(db, "SEGS:KEY_SESSAO", {token},
                              [&](const SegSessao& s) { return s.sessao == token; });
    if (r && *r) (void)remove(db, **r); // a session left behind goes stale by itself
}

Status Security::refresh() {
    // Without a session there is nothing to refresh.
    if (session_.token.empty()) return {};
    auto db = sessionsDb();
    if (!db) return db.error();
    store::Transaction tx(**db);
    if (!tx.status()) return tx.status();
    const std::string token = session_.token;
    auto r = first<SegSessao>(**db, "SEGS:KEY_SESSAO", {token},
                              [&](const SegSessao& s) { return s.sessao == token; });
    if (!r) return r.error();
    if (*r) {
        SegSessao s = **r;
        s.sinal = now();
        if (Status p = put(**db, s); !p) return p;
    } else {
        SegSessao s = sessionRecord(token, session_.user, session_.since);
        s.sinal = now();
        if (Status a = add(**db, s); !a) return a;
    }
    return tx.commit();
}

Result<std::vector<Connection>> Security::connections() {
    auto db = sessionsDb();
    if (!db) return db.error();
    auto userDb = usersDb();
    if (!userDb) return userDb.error();
    const double t = now();
    std::vector<SegSessao> live;
    Status s = forEach<SegSessao>(**db, "SEGS:KEY_SESSAO", {}, [&](const SegSessao& r) {
        // Only rows seen within staleSeconds count as connections; stale ones are left for the
        // next login to drop.
        if (t - r.sinal <= options_.staleSeconds) live.push_back(r);
        return true;
    });
    if (!s) return s.error();
    std::vector<Connection> list;
    for (const SegSessao& r : live) {
        auto user = userById(**userDb, r.usuario);
        if (!user) return user.error();
        Connection c;
        // A session whose user was deleted is still listed, with blank login and name.
        if (*user) {
            c.login = cp1252::toUtf8((*user)->login);
            c.name = cp1252::toUtf8((*user)->nome);
        }
        c.station = cp1252::toUtf8(r.estacao);
        c.process = r.processo;
        c.since = r.inicio;
        c.lastSeen = r.sinal;
        list.push_back(std::move(c));
    }
    // Ordered by login, then station, then process.
    std::sort(list.begin(), list.end(), [](const Connection& a, const Connection& b) {
        return std::tie(a.login, a.station, a.process) < std::tie(b.login, b.station, b.process);
    });
    return list;
}

} // namespace saldora::security
