#!/usr/bin/env python3
"""The tape as a page (.tape --html and --html), looked at as a person would:
opened in headless Chromium, photographed, and its barcodes read back from the
picture with zbarimg. They must give exactly the values the packages sent.

  tape_page_test.py CONSOLE [wine-run ARCH]
"""
import html
import json
import os
import re
import shutil
import subprocess
import sys
import time

console = sys.argv[1]
launcher = sys.argv[2:]
failures = []

folder = os.path.abspath("tape-page")
shutil.rmtree(folder, ignore_errors=True)
os.makedirs(folder)
os.chdir(folder)

QR = 'https://shop.example/купон?id=42&x="1"'
# Wider than the paper at the page's module size: drawn at the paper's width.
CODE39 = "K20-0000000001/%"
examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
packages = {
    "receipt.xml": """<?xml version="1.0" encoding="UTF-8"?>
<CheckPackage>
  <Parameters CashierName="Иванова А. П." OperationType="1" TaxationSystem="0"/>
  <Positions>
    <FiscalString Name="Молоко" Quantity="1" PriceWithDiscount="89.90" AmountWithDiscount="89.90"
                  DiscountAmount="0" Department="1" VATRate="10" VATAmount="8.17" PaymentMethod="4"
                  CalculationSubject="1"/>
    <Barcode Type="EAN13" Value="4600000000008"/>
    <Barcode Type="EAN8" Value="96385074"/>
  </Positions>
  <Payments Cash="100.00" ElectronicPayment="0" PrePayment="0" PostPayment="0" Barter="0"/>
</CheckPackage>
""",
    "coupon.xml": """<?xml version="1.0" encoding="UTF-8"?>
<Document>
  <Positions>
    <TextString Text="Скидка 10% на следующую покупку"/>
    <Barcode Type="EAN13" Value="4607001771562"/>
    <Barcode Type="QR" Value="{qr}"/>
    <Barcode Type="EAN13" Value="4600000000009"/>
    <Barcode Type="CODE39" Value="{code39}"/>
  </Positions>
</Document>
""".replace("{qr}", html.escape(QR, quote=True)).replace("{code39}", CODE39),
}
for name, text in packages.items():
    with open(name, "w", encoding="utf-8") as f:
        f.write(text)
with open("day.scenario", "w", encoding="utf-8") as f:
    f.write('Open\nOpenShift ""\nProcessCheck @receipt.xml\n'
            f'ProcessCheck @{os.path.join(examples, "sale-return.xml")}\n'
            f'ProcessCorrectionCheck @{os.path.join(examples, "correction.xml")}\n'
            'PrintTextDocument @coupon.xml\n.tape --html page.html\n')

# What the packages sent; the last EAN-13 has a wrong check digit: no image.
expected = [("EAN-13", "4600000000008"), ("EAN-8", "96385074"), ("EAN-13", "4607001771562"), ("QR-Code", QR),
            ("CODE-39", CODE39)]

run = subprocess.run(launcher + [console, "--html", "run.html", "run", "day.scenario"], capture_output=True)
shown = (run.stdout + run.stderr).decode("utf-8", "replace").replace("\r", "")
if run.returncode != 0:
    failures.append(f"the scenario ended with {run.returncode}:\n{shown}")
for says in ["the tape as printed: page.html (5 documents)", "the tape as printed: run.html (5 documents)",
             'warning: no EAN-13 image for "4600000000009": ']:
    if says not in shown:
        failures.append(f"{says!r} not said:\n{shown}")


def read(name):
    try:
        with open(name, encoding="utf-8") as f:
            return f.read()
    except OSError as e:
        failures.append(f"{name}: {e}")
        return ""


page = read("page.html")
if read("run.html") != page:
    failures.append("the run's page differs from the .tape page of the same documents")

# One document after another, each headed by its fiscal document number.
headings = re.findall(r"<h2>([^<]*)</h2>", page)
if headings != ["fiscal document 2", "fiscal document 3", "fiscal document 4", "fiscal document 5",
                "not a fiscal document"]:
    failures.append(f"headings {headings}")

# Under each receipt the register's fiscal QR code: its clock (the emulator's
# configuration) to the minute in local time, the total, the drive, the
# document number and fiscal sign the register answered, the settlement's sign.
config = os.environ["ZELVAR3_EMULATOR_CONFIG"]
if re.match(r"^[A-Za-z]:\\", config):  # under Wine: the Z: drive is the root
    config = config[2:].replace("\\", "/")
with open(config, encoding="utf-8") as f:
    clock = time.strftime("%Y%m%dT%H%M", time.localtime(json.load(f)["time"]))
numbers = re.findall(r'CheckNumber="(\d+)"', shown)
signs = re.findall(r'FiscalSign="(\d+)"', shown)
if len(numbers) != 3 or len(signs) != 3:
    failures.append(f"the three receipts' numbers {numbers} and signs {signs} not shown:\n{shown}")
else:
    for number, sign, total, settlement in zip(numbers, signs, ["89.90", "89.90", "45.00"], [1, 2, 1]):
        expected.append(("QR-Code", f"t={clock}&s={total}&fn=9999078900000001&i={number}&fp={sign}&n={settlement}"))
expected.sort()
# Self-contained: nothing to fetch.
for outside in ["<script", "<link", "<img", "src=", "url(", "@import"]:
    if outside in page:
        failures.append(f"the page refers outside itself: {outside}")
if page.count("<svg") != 8:
    failures.append(f"{page.count('<svg')} barcode images, not 8")
# The Code 39 at the page's module size is wider than the whole screenshot
# below: only drawn at the paper's width can it be read back.
code39 = re.search(r'<svg[^>]*width="([0-9.]+)"[^>]*aria-label="CODE39 ', page)
if not code39 or float(code39.group(1)) <= 500:
    failures.append(f"the Code 39 is not wider than the screenshot: {code39.group(1) if code39 else 'no image'}")
# The barcode that cannot be drawn stays as the register printed it.
if "[EAN-13] 4600000000009" not in page:
    failures.append("the undrawable barcode's printed text is missing")
# Fixed-width lines, none wider than the paper.
width = re.search(r"\.paper\{width:(\d+)ch\}", page)
lines = [html.unescape(l) for block in re.findall(r"<pre>(.*?)</pre>", page, re.S) for l in block.split("\n")]
if not width or not lines or max(len(l) for l in lines) > int(width.group(1)):
    failures.append(f"lines wider than the paper ({width.group(1) if width else '?'} columns)")

# Chromium's picture of the page, and the codes read back from it.
browser = shutil.which("chromium-headless-shell") or shutil.which("chromium")
picture = os.path.join(folder, "page.png")
if not browser or not shutil.which("zbarimg"):
    failures.append("chromium-headless-shell (or chromium) and zbarimg are needed (scripts/setup installs them)")
else:
    # 500 pixels wide: the paper (48 characters) and its margins, no more.
    flags = ["--headless", "--disable-gpu", "--hide-scrollbars", "--window-size=500,9000",
             "--screenshot=" + picture, "file://" + os.path.join(folder, "page.html")]
    if os.geteuid() == 0:
        flags.insert(0, "--no-sandbox")  # Chromium refuses to run as root inside its sandbox
    shot = subprocess.run([browser] + flags, capture_output=True, timeout=120)
    if not os.path.isfile(picture):
        failures.append("no screenshot: " + shot.stderr.decode("utf-8", "replace")[-2000:])
    else:
        read_back = subprocess.run(["zbarimg", "-q", picture], capture_output=True)
        decoded = sorted(tuple(l.split(":", 1)) for l in read_back.stdout.decode("utf-8").splitlines() if ":" in l)
        print("screenshot:", picture)
        for kind, value in decoded:
            print(f"decoded {kind}: {value}")
        if decoded != expected:
            failures.append(f"decoded {decoded}, expected {expected}")

for f in failures:
    print("FAIL:", f)
print("tape page test:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
