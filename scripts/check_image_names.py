#!/usr/bin/env python3
"""Checks that every picture the application asks for by name is in resources/.

It reads the sources of app/ and platform/ (tests left out) for calls of the functions that load a
picture by name (LOADERS), takes the string literals of the argument that holds the name (both
sides of a `?:` too) and the literals of the constants named there, and looks each name up as the
bundle does (the file name anywhere under resources/, "@3x", "@2x" or plain, ".png" unless the
name has another picture extension). A loader called with anything else (a variable, a table's
field, a name put together at run time) must be listed in INDIRECT with where its names come from,
so that no picture escapes the check unnoticed.

  scripts/check_image_names.py [--root DIR]
  scripts/check_image_names.py --self-test     plants a missing picture in a copy and expects it
"""

import re
import shutil
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

import tree_check


@dataclass(frozen=True)
class Loader:
    """A function whose argument at `index` is a picture name; `file` limits it to one file (a
    helper of that file's own)."""
    name: str
    index: int = 0
    file: str = ""


LOADERS = [
    Loader("Image::named"),
    Loader("ImageUtil::imageAutoNamed"),
    Loader("UIIndexControl::create", 1),
    Loader("UIIndexControl::create", 2),
    Loader("CoreSlots::show", 1),
    Loader("imageView", 0, "app/account/TQLoginViewController.cpp"),
    Loader("picture", 0, "app/account/UserInfoView.cpp"),
    Loader("toast", 1, "app/account/TQFindPasswordResetView.cpp"),
    Loader("toast", 1, "app/account/TQUpdatePassword.cpp"),
    Loader("toast", 1, "app/shell/AppDelegateVersion.cpp"),
    Loader("icon", 0, "app/uikit/AMToastView.cpp"),
    Loader("styleButton", 3, "app/uikit/TQBottomBar.cpp"),
    Loader("setPlaceholderImage"),
    Loader("setBackgroundImage"),
]

# The rows of a table: the literal at `field` of each row (every literal when None).
@dataclass(frozen=True)
class Table:
    name: str
    field: int | None = None


# A loader's argument that is no literal nor constant: the helper around it is itself a loader.
PASSED = "passed"
WELCOME_SIZES = ["640x960", "640x1136", "750x1334", "1242x2208"]

# (file, the argument as written) → where the names come from: PASSED, a Table, or the names
# listed by hand (built at run time).
INDIRECT = {
    ("app/account/TQLoginViewController.cpp", "name"): PASSED,
    ("app/account/UserInfoView.cpp", "name"): PASSED,
    ("app/account/TQFindPasswordResetView.cpp", "icon"): PASSED,
    ("app/account/TQUpdatePassword.cpp", "icon"): PASSED,
    ("app/shell/AppDelegateVersion.cpp", "icon"): PASSED,
    ("app/uikit/AMToastView.cpp", "name"): PASSED,
    ("app/uikit/TQBottomBar.cpp", "imageName"): PASSED,
    ("app/uikit/InfoBarView.cpp", "imageName"): PASSED,
    ("app/uikit/UIKitCoreSlots.cpp", "iconName"): PASSED,
    ("app/uikit/UIIndexControl.cpp", "currentImageName"): PASSED,
    ("app/uikit/UIIndexControl.cpp", "commonImageName"): PASSED,
    ("app/uikit/ImageUtil.cpp", "name"): PASSED,
    ("app/uikit/ImageUtil.cpp", "autoRenameImageName(name)"): PASSED,
    # Local pictures of a scroll view are its caller's; no screen shows any yet.
    ("app/uikit/InfiniteScrollView.cpp", "images[i]"): [],
    ("app/inventory/TQCarOperateView.cpp", "arrNames_[i].image"): Table("kEntries", 1),
    ("app/inventory/TQEditCarSourceStatusView.cpp", "name"): [
        "new_car", "factory_warrant", "ext_warrant", "factory_approve"],
    ("app/buying/TQCarDetailView.cpp", "mark"): ["mark_need", "mark_done", "mark_ignore"],
    ("app/buying/TQCarDetailView.cpp", "spec.image"): Table("kButtons", 1),
    ("app/buying/TQCarDetailView+Assistant.cpp", "icon"): ["advice_yes", "advice_no"],
    ("app/buying/TQCollectionHomeView.cpp", "img"): [
        "buy_icon01", "buy_icon02", "buy_icon03", "buy_icon04", "buy_icon05", "buy_icon06"],
    ("app/distribution/TQSyncView.cpp", "model->image"): [
        "sync_icon_tavoro", "sync_icon_58", "sync_icon_ganji", "sync_icon_taoche",
        "sync_icon_baixing", "sync_icon_huaxia", "sync_icon_51auto", "sync_icon_sohu"],
    ("app/distribution/TQSyncView.cpp", "model->statusImage"): [
        "sync_wait", "sync_done", "sync_error", "sync_check"],
    ("app/distribution/TQSNSHelper.cpp", "row->icon"): Table("kPlatformRows", 4),
    ("app/leads/TQSalesChanceAnswerCell.cpp", "k.image"): Table("kKinds", 1),
    # The shop tab's tiles, named by its tool and service lists.
    ("app/shop/TQShopModuleViewCell.cpp", "icon"): [
        "shop_fenxiang", "shop_baoyang", "shop_gujia", "shop_xianqian", "shop_rurudu",
        "shop_shuju", "shop_xiaoxi", "shop_bangzhu", "shop_yijian", "shop_dianpu",
        "shop_qianbao", "shop_yuangong", "shop_shezi"],
    ("app/shell/TQMainView.cpp", "tab.image"): Table("kTabs"),
    ("app/shell/TQMainView.cpp", "tab.selectedImage"): Table("kTabs"),
    ("app/uikit/TQNoneDataView.cpp", "style.picture"): Table("kStyles", 0),
    # The upload tiles' placeholder and background, named by their owners.
    ("app/photos/TQUploadPhotoView.cpp", "*name"): PASSED,
    ("app/photos/TQUploadPhotoView.cpp", "*backgroundImage_"): PASSED,
    ("app/photos/TQCarSourceUploadView.cpp", "*placeholderImage_"): PASSED,
    ("app/photos/TQCarSourceUploadView.cpp", "placeholderImage_"): PASSED,
    ("app/photos/TQCarSourceUploadView.cpp", "*backgroundImage_"): PASSED,
    ("app/photos/TQPhotosCollectionModel.cpp", "sample.thumbnail"): Table("kSamples", 0),
    ("app/photos/TQPhotosCollectionModel.cpp", "sample.example"): Table("kSamples", 1),
    ("app/photos/AMPhotoPickerController.cpp", "choice.image"): Table("kFlashChoices", 2),
    # The six caption bubble styles, for a dot on the left or the right.
    ("app/photos/TQPhotoTitleView.cpp", "styleImageName(type, dotLeft)"):
        [f"lable_{side}{n}" for side in "lr" for n in range(1, 7)],
    ("app/shell/TQPreLaunchView.cpp", "launchImageName()"): [
        "LaunchImage", "LaunchImage-700-568h", "LaunchImage-800-667h",
        "LaunchImage-800-Portrait-736h", "LaunchImage-700-Portrait", "LaunchImage-Portrait"],
    ("app/shell/TQAdView.cpp",
     "TQPreLaunchView::launchImageNameForHeight(ui::Screen::main().bounds().size.height)"): [
        "LaunchImage", "LaunchImage-700-568h", "LaunchImage-800-667h",
        "LaunchImage-800-Portrait-736h"],
    ("app/services/TQAboutUs.cpp", "name"): [
        "LaunchImage", "LaunchImage-700-568h", "LaunchImage-800-667h",
        "LaunchImage-800-Portrait-736h"],
    ("app/services/StatisticsDateBar.cpp", "normal"): Table("kPictures"),
    ("app/services/StatisticsDateBar.cpp", "selected"): Table("kPictures"),
    ("app/services/StatisticsDateBar.cpp", "names.division"): Table("kPictures"),
    ("app/services/TQDataCount.cpp", "picture"): ["data_visitor", "data_browse"],
    ("app/services/TQActivityView.cpp", "name"): ["merchant_home_shuffle_btns",
                                                  "merchant_delete_btn"],
    ("app/shell/TQWelcome.cpp", "pageImageName(long(i) + 1)"):
        [f"{size}-{page}" for size in WELCOME_SIZES for page in (1, 2, 3)],
}

PICTURE_EXTENSIONS = ("png", "jpg", "jpeg", "gif")
SOURCES = ("*.h", "*.cpp")
# Comments, and the literals that must not be mistaken for them.
TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
LITERAL = re.compile(r'"((?:\\.|[^"\\\n])*)"')
CONSTANT = re.compile(r"\b(k[A-Z]\w*)\b")
# A parameter list of a declaration ("const std::string& name"), not a call.
DECLARATION = re.compile(r"^(const\s+)?[\w:<>]+\s*[&*]?\s+[&*]?\w+$")


def without_comments(text):
    return TOKENS.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else
                      "\n" * m.group(0).count("\n"), text)


def closing(text, start, opening="(", close=")"):
    """The index just past the bracket that closes the one before `start`."""
    depth, i = 1, start
    while depth and i < len(text):
        if text[i] == '"':
            i = LITERAL.match(text, i).end()
            continue
        depth += text[i] == opening
        depth -= text[i] == close
        i += 1
    return i


def arguments(text):
    """The top-level comma-separated parts of an argument list or an initialiser."""
    parts, depth, current, i = [], 0, "", 0
    while i < len(text):
        if text[i] == '"':
            end = LITERAL.match(text, i).end()
            current, i = current + text[i:end], end
            continue
        # Angle brackets are left out: "->" and comparisons outnumber templates in arguments.
        depth += text[i] in "([{"
        depth -= text[i] in ")]}"
        if text[i] == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += text[i]
        i += 1
    parts.append(current.strip())
    return parts


def literals(text):
    return [m.group(1) for m in LITERAL.finditer(text)]


class Sources:
    def __init__(self, root):
        self.files = {}
        for folder in ("app", "platform"):
            for pattern in SOURCES:
                for file in sorted((root / folder).rglob(pattern)):
                    relative = file.relative_to(root).as_posix()
                    if "/tests/" not in relative:
                        self.files[relative] = without_comments(file.read_text(errors="replace"))

    def initialiser(self, name, near=""):
        """The text after `name =` (or `name[] =`, `name{`) up to its end: in the file `near`
        first (a constant of its own), then in any source."""
        pattern = re.compile(r"\b" + re.escape(name) + r"\s*(?:\[\s*\w*\s*\])?\s*(=\s*)?([{\"])")
        texts = [self.files[near]] if near in self.files else []
        for text in texts + list(self.files.values()):
            for match in pattern.finditer(text):
                if match.group(2) == '"':
                    return LITERAL.match(text, match.start(2)).group(0)
                return text[match.start(2) + 1:closing(text, match.start(2) + 1, "{", "}") - 1]
        return None


def names_of(argument, sources, near):
    """The picture names an argument stands for; None when it names none that can be read."""
    found = literals(argument)
    for constant in CONSTANT.findall(LITERAL.sub("", argument)):
        value = sources.initialiser(constant, near)
        if value is None:
            return None
        found += literals(value)
    return found if found else None


def table_names(table, sources, near):
    value = sources.initialiser(table.name, near)
    if value is None:
        return None
    if table.field is None:
        return literals(value)
    rows = arguments(value)
    # An array of records may be braced twice (std::array's initialiser).
    if len(rows) == 1 and rows[0].startswith("{"):
        rows = arguments(rows[0][1:-1])
    rows = [row[1:-1] for row in rows if row.startswith("{")]
    names = []
    for row in rows:
        fields = arguments(row)
        if table.field < len(fields):
            names += literals(fields[table.field])
    return names


def calls(sources):
    """(file, line, loader, argument text) of every call of a loader."""
    for relative, text in sources.files.items():
        for loader in LOADERS:
            if loader.file and loader.file != relative:
                continue
            start = r"\b" if "::" in loader.name else r"(?<![\w.>:])"
            for match in re.finditer(start + re.escape(loader.name) + r"\s*\(", text):
                end = closing(text, match.end())
                parts = arguments(text[match.end():end - 1])
                if loader.index >= len(parts) or not parts[loader.index]:
                    continue
                argument = " ".join(parts[loader.index].split())
                if DECLARATION.match(argument):
                    continue
                yield relative, text.count("\n", 0, match.start()) + 1, loader, argument


def resource_files(root):
    return {file.name for file in (root / "resources").rglob("*") if file.is_file()}


def exists(name, files):
    base, extension = name, "png"
    if "." in name and name.rsplit(".", 1)[1] in PICTURE_EXTENSIONS:
        base, extension = name.rsplit(".", 1)
    if re.search(r"@[1-9]x$", base):
        return f"{base}.{extension}" in files
    return any(f"{base}{suffix}.{extension}" in files for suffix in ("", "@2x", "@3x"))


def check(root):
    sources = Sources(root)
    files = resource_files(root)
    problems, used = [], set()
    wanted = []  # (where, name)
    for relative, line, loader, argument in calls(sources):
        where = f"{relative}:{line}"
        names = names_of(argument, sources, relative)
        if names is None:
            key = (relative, argument)
            origin = INDIRECT.get(key)
            if origin is None:
                problems.append(f"{where}: {loader.name}({argument}): list where its picture "
                                f"names come from in INDIRECT of {Path(__file__).name}")
                continue
            used.add(key)
            if origin == PASSED:
                continue
            names = table_names(origin, sources, relative) if isinstance(origin, Table) else origin
            if names is None:
                problems.append(f"{where}: the table {origin.name} is not in the sources")
                continue
        wanted += [(where, name) for name in names if name]
    for key in INDIRECT.keys() - used:
        problems.append(f"{key[0]}: no call {key[1]} any more; remove its line from INDIRECT")
    for where, name in wanted:
        if not exists(name, files):
            problems.append(f"{where}: no picture \"{name}\" in resources/")
    return problems


def self_test(root):
    with tempfile.TemporaryDirectory() as scratch:
        copy = Path(scratch)
        for folder in ("platform", "app", "resources"):
            shutil.copytree(root / folder, copy / folder,
                            ignore=shutil.ignore_patterns("build", "*.sqlite", "sandbox"))
        if check(copy):
            print("self-test: the tree is not clean to begin with", file=sys.stderr)
            return 1
        planted = copy / "app/uikit/PlantedPicture.cpp"
        planted.write_text(
            'namespace {\nconstexpr const char* kPlantedName = "planted_constant";\n}\n'
            'void a() { ui::Image::named(on ? "planted_literal" : kPlantedName); }\n'
            'void b(const std::string& chosen) { ImageUtil::imageAutoNamed(chosen); }\n'
            'void c(Model* m) { CoreSlots::show(m->text(), "planted_icon", 2); }\n')
        expected = [
            'app/uikit/PlantedPicture.cpp:4: no picture "planted_literal" in resources/',
            'app/uikit/PlantedPicture.cpp:4: no picture "planted_constant" in resources/',
            "app/uikit/PlantedPicture.cpp:5: ImageUtil::imageAutoNamed(chosen): list where its "
            f"picture names come from in INDIRECT of {Path(__file__).name}",
            'app/uikit/PlantedPicture.cpp:6: no picture "planted_icon" in resources/',
        ]
        problems = check(copy)
        if sorted(problems) == sorted(expected):
            print("self-test: the planted pictures were found")
            return 0
        print("self-test: expected", *expected, "got", *problems, sep="\n  ", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(tree_check.run(
        __doc__, check, self_test,
        "picture names: every picture asked for by name is in resources/",
        lambda count: f"{count} problem(s) with picture names"))
