#!/usr/bin/env python3
"""tools/check-layers on small trees: a tree that keeps the rules passes, and each kind of
offence fails naming the offending include as file:line."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "check-layers")

# A tree that keeps every rule: app on top, screens opened through a route header in ui.
CLEAN = {
    "platform/kit/View.h": "#pragma once\n",
    "src/ui/VZBaseViewController.h": '#include "kit/View.h"\n',
    "src/ui/routes/VZShopRoutes.h": "#pragma once\n",
    "src/shop/VZStoreDetailController.h": '#include "ui/VZBaseViewController.h"\n',
    "src/shop/VZShopRoutes.cpp": '#include "ui/routes/VZShopRoutes.h"\n#include "shop/VZStoreDetailController.h"\n',
    "src/post/VZContentViewController.cpp": '#include "ui/routes/VZShopRoutes.h"\n',
    "src/app/TesselTabBarController.h": "#pragma once\n",
    "src/app/AppDelegate.cpp": '#include "app/TesselTabBarController.h"\n#include "shop/VZStoreDetailController.h"\n',
}


# Views: a kit cell, a cell of our own, a view derived from a base view of ours, a header whose
# second class is a view.
VIEWS = {
    "platform/kit/TableViewCell.h": "namespace kit {\nclass View : public Responder {\n};\n"
                                    "class TableViewCell : public View {\n};\n}\n",
    "src/ui/VZCustomView.h": "class VZCustomView : public kit::View {};\n",
    "src/shop/VZShopCell.h": '#include "kit/TableViewCell.h"\nclass VZShopCell final : public kit::TableViewCell {\n};\n',
    "src/shop/VZShopBanner.h": "template <typename T>\nclass VZShopBanner : public VZCustomView, public Other<T> {};\n",
    "src/shop/VZShopBlocks.h": "struct VZShopBlock {\n};\nclass VZShopBlockView : public VZCustomView {};\n",
}


def flat(folder, count):
    """count empty headers in one folder."""
    return {f"{folder}/VZPart{i}.h": "" for i in range(count)}


def lines(count, head="", tail=""):
    """A source of count lines: head, filler lines, tail."""
    body = count - head.count("\n") - tail.count("\n")
    return head + "int filler = 0;\n" * body + tail


def function(name, count, head=""):
    """A function of count lines, from its first line to its closing brace."""
    return head + f"void {name}(int a) const {{\n" + "  a += 1;  // } a brace in a comment\n" * (count - 2) + "}\n"


def run(extra, *options):
    with tempfile.TemporaryDirectory() as repo:
        for path, text in {**CLEAN, **extra}.items():
            os.makedirs(os.path.join(repo, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(repo, path), "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, *options, repo], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_rules_passes(self):
        code, out = run({})
        self.assertEqual(code, 0, out)

    def test_each_offence_fails_naming_its_include(self):
        cases = [
            # (what, files added, text every offence line holds)
            ("a lower layer includes a feature area",
             {"src/ui/VZBase.cpp": '#include "kit/View.h"\n#include "shop/VZShopItem.h"\n',
              "src/shop/VZShopItem.h": ""},
             ['src/ui/VZBase.cpp:2: src/ui may not include "shop/VZShopItem.h"']),
            ("an area includes the shell",
             {"src/shop/VZShopList.cpp": '#include "app/TesselTabBarController.h"\n'},
             ['src/shop/VZShopList.cpp:1: src/shop may not include "app/TesselTabBarController.h"']),
            ("two areas include each other",
             {"src/shop/VZShopView.cpp": '#include "post/VZPostCell.h"\n',
              "src/post/VZPostCell.h": '#pragma once\n#include "shop/VZShopCell.h"\n',
              "src/shop/VZShopCell.h": ""},
             ["include cycle between the areas post, shop",
              "src/post/VZPostCell.h:2: src/post → src/shop", "src/shop/VZShopView.cpp:1: src/shop → src/post"]),
            ("an area includes another area's screen",
             {"src/post/VZPostDetail.cpp": '#include "shop/VZStoreDetailController.h"\n'},
             ['src/post/VZPostDetail.cpp:1: src/post may not include the screen "shop/VZStoreDetailController.h"']),
            ("a screen named …VC, …Ctl or …ViewController counts too",
             {"src/post/VZA.cpp": '#include "shop/VZStoreVC.h"\n#include "shop/VZMapCtl.h"\n'
                                  '#include "shop/VZMapViewController.h"\n'},
             ["src/post/VZA.cpp:1:", "src/post/VZA.cpp:2:", "src/post/VZA.cpp:3:"]),
            ("an area includes another area's view: a class derived from kit::View, directly or through others",
             {**VIEWS,
              "src/post/VZPostDetail.cpp": '#include "shop/VZShopCell.h"\n#include "shop/VZShopBanner.h"\n'
                                           '#include "shop/VZShopBlocks.h"\n'},
             ['src/post/VZPostDetail.cpp:1: src/post may not include the view "shop/VZShopCell.h" of src/shop',
              "src/post/VZPostDetail.cpp:2:", "src/post/VZPostDetail.cpp:3:", "0 of other areas' screens, 3 of other areas' views"]),
            ("a folder holds more than 60 sources of its own",
             {**flat("src/order", 61), **flat("src/order/refunds", 40)},
             ["src/order: 61 sources beside its subfolders, past 60"]),
            ("a folder of components or platform too",
             flat("components/lq", 61), ["components/lq: 61 sources"]),
            ("the conventions name a path that is not there",
             {"docs/CONVENTIONS.md": "Fonts: `foundation/VZFont.h` and `kit/View.h`.\n"},
             ["docs/CONVENTIONS.md:1: names foundation/VZFont.h, which does not exist"]),
            ("a source past 800 lines", {"src/shop/VZShopList.cpp": lines(801)},
             ["src/shop/VZShopList.cpp: 801 lines, past 800"]),
            ("a function past 150 lines, after a constructor with brace initialisers",
             {"platform/kit/Shop.cpp": "Shop::Shop(int a) : a_{a}, b_(a) {\n}\n" + function("Shop::load", 151)},
             ["platform/kit/Shop.cpp:3: the function Shop::load is 151 lines long, past 150"]),
            ("a function past 150 lines after one whose head is written in both branches of an #if, "
             "and a directive in a comment",
             {"platform/kit/Shop.cpp": "#if defined(A)\nvoid Shop::open(int a) {\n#elif defined(B)\n"
                                       "void Shop::open(long a) {\n#else\nvoid Shop::open(short a) {\n#endif\n"
                                       "  a += 1;  /*\n#else */\n}\n" + function("Shop::load", 151)},
             ["platform/kit/Shop.cpp:11: the function Shop::load is 151 lines long, past 150"]),
            ("a listed source that is within the limits, or gone",
             {"src/shop/VZShopList.cpp": lines(20),
              "tools/check-layers.large": "src/shop/VZShopList.cpp the lists of a shop\nsrc/shop/VZGone.cpp:load gone\n"},
             ["lists src/shop/VZShopList.cpp, which is within the limits", "lists src/shop/VZGone.cpp:load"]),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                code, out = run(files)
                self.assertEqual(code, 1, out)
                for text in expected:
                    self.assertIn(text, out)

    def test_what_the_rules_allow(self):
        cases = [
            ("a base screen of src/ui is derived from anywhere",
             {"src/post/VZPostList.cpp": '#include "ui/VZBaseViewController.h"\n'}),
            ("an area's own screens and a delegate header of another area",
             {"src/shop/VZShopList.cpp": '#include "shop/VZStoreDetailController.h"\n',
              "src/post/VZPay.cpp": '#include "shop/VZStoreDetailControllerDelegate.h"\n',
              "src/shop/VZStoreDetailControllerDelegate.h": ""}),
            ("one-way includes between areas",
             {"src/post/VZPostCell.cpp": '#include "shop/VZShopItem.h"\n', "src/shop/VZShopItem.h": ""}),
            ("another area's service, records and delegates; an area's own views; the shell includes any view",
             {**VIEWS,
              "src/post/VZPostDetail.cpp": '#include "shop/VZShopService.h"\n#include "shop/VZShopCellDelegate.h"\n',
              "src/shop/VZShopService.h": "class VZShopService : public VZBaseNetService {};\n",
              "src/shop/VZShopCellDelegate.h": "class VZShopCellDelegate {\n public:\n  virtual ~VZShopCellDelegate();\n};\n",
              "src/shop/VZShopList.cpp": '#include "shop/VZShopCell.h"\n',
              "src/app/AppDelegate.cpp": '#include "shop/VZShopBanner.h"\n'}),
            ("a view in src/ui is shown by every area",
             {**VIEWS, "src/ui/shop/VZShopRow.h": '#include "kit/TableViewCell.h"\nclass VZShopRow : public kit::TableViewCell {};\n',
              "src/post/VZPostDetail.cpp": '#include "ui/shop/VZShopRow.h"\n', "src/shop/VZShopList.cpp": '#include "ui/shop/VZShopRow.h"\n'}),
            ("60 sources in a folder, more in its subfolders; sdk and tests are not counted",
             {**flat("src/order", 58), **flat("src/order/refunds", 60), **flat("sdk/wechat", 70)}),
            ("the conventions name paths from the root, an include root, or as a pattern",
             {"docs/CONVENTIONS.md": "`src/ui/routes/VZShopRoutes.h`, `ui/VZBaseViewController.h`, "
                                     "`kit/View.h --counts`, `src/<area>/`, `app/…`, `make check-layers`\n"}),
            ("sources of 800 lines and functions of 150; long tables, classes, namespaces and lambdas inside a "
             "function are not functions; tools and tests are not counted",
             {"src/shop/VZShopList.cpp": lines(800),
              "src/shop/VZShopRows.cpp": "namespace {\nconst Row rows[] = {\n" + "  {1, \"a\", f(2)},\n" * 200 + "};\n}\n"
                                         + function("VZShopRows::load", 150),
              "src/shop/VZShopItem.h": "struct VZShopItem {\n" + "  int a = 0;\n" * 200 + function("load", 150) + "};\n",
              "src/shop/VZShopTasks.cpp": function("VZShopTasks::run", 150).replace(
                  "a += 1;", "auto f = [](int b) { return b; };", 1),
              "tools/devservice/Shops.cpp": lines(900) + function("serve", 300),
              "tests/src/shop/VZShopTest.cpp": lines(900)}),
            ("a source and a function listed with their reasons",
             {"src/shop/VZShopList.cpp": lines(900, tail=function("VZShopList::draw", 200)),
              "tools/check-layers.large": "# why each is long\nsrc/shop/VZShopList.cpp one table of rows\n"
                                          "src/shop/VZShopList.cpp:VZShopList::draw one pass over the rows\n"}),
        ]
        for what, files in cases:
            with self.subTest(what):
                code, out = run(files)
                self.assertEqual(code, 0, out)

    def test_a_tower_past_twelve_floors_fails_naming_its_chain(self):
        def chain(count):  # area1 → area2 → … → ui: count floors
            files = {f"src/area{i}/VZA.h": f'#include "area{i + 1}/VZA.h"\n' for i in range(1, count - 1)}
            files[f"src/area{count - 1}/VZA.h"] = '#include "ui/VZBaseViewController.h"\n'
            return files
        code, out = run(chain(12))
        self.assertEqual(code, 0, out)
        code, out = run(chain(13))
        self.assertEqual(code, 1, out)
        self.assertIn("stands 13 floors high, past 12: src/area1 → src/area2 → ", out)
        self.assertIn("src/area12 → src/ui;", out)

    def test_counts_give_the_floors_of_the_include_graph(self):
        # post → shop → ui: three floors; app → shop, app → post add none.
        code, out = run({"src/shop/VZShopCell.h": '#include "ui/VZBaseViewController.h"\n',
                         "src/post/VZPostCell.cpp": '#include "shop/VZShopCell.h"\n'}, "--counts")
        self.assertEqual(code, 0, out)
        self.assertIn("floors 3,", out)


if __name__ == "__main__":
    unittest.main()
