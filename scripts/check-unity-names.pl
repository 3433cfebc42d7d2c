#!/usr/bin/perl
# The test programs are unity builds (tests/CMakeLists.txt): the files of a batch are one unit and
# share one unnamed namespace, so a helper of one file's unnamed namespace is seen by every later
# file of the batch. Two helpers of one name and signature fail to compile, but a helper of another
# signature joins the other file's overload set, and a helper can hide the function or constant of
# the same name that the other file means to reach through a using-directive: the other file then
# compiles and tests something else. This check refuses the names that could do that.
#
# Each argument is a list of the files of one program that are compiled in batches (one path a
# line). For every function or variable declared at the top of an unnamed namespace of one file,
# another file of the list that calls a function of that name unqualified, or spells a variable of
# that name that it does not declare itself, is reported as "file: ...". Exit status 1 on a report.
# A reported file is renamed apart or compiled alone (client_test_alone in its folder's
# CMakeLists.txt).
#
#   scripts/check-unity-names.pl LIST...
use strict;
use warnings;

my %keyword = map { $_ => 1 } qw(if for while switch return sizeof operator const constexpr static
  inline struct class enum using namespace template typename void int bool auto char double float
  unsigned signed long short explicit TEST TEST_F TEST_P TYPED_TEST INSTANTIATE_TEST_SUITE_P);

# The text without comments, string and character literals.
sub code_of {
    my ($t) = @_;
    $t =~ s{/\*.*?\*/}{}gs;
    $t =~ s{R"(\w*)\((.*?)\)\1"}{""}gs;
    $t =~ s{"(?:\\.|[^"\\\n])*"}{""}g;
    $t =~ s{'(?:\\.|[^'\\\n])*'}{''}g;
    $t =~ s{//[^\n]*}{}g;
    return $t;
}

# The functions and the variables declared at the top level of the file's unnamed namespaces, one
# declaration a line as the sources are written. Types are left out: two types of one name in one
# unit never compile.
sub unnamed_names {
    my ($code) = @_;
    my (%functions, %variables);
    my $depth = 0;
    my @opened_at;    # brace depth outside each open unnamed namespace
    for my $line (split /\n/, $code) {
        next if $line =~ /^\s*#/;
        if (@opened_at && $depth == $opened_at[-1] + 1
            && $line !~ /^\s*(?:struct|class|union|enum|using|namespace)\b/
            && $line !~ /^\s*template\s*<[^>]*>\s*(?:struct|class)\b/) {
            my $type = qr/(?:\[\[\w+\]\]\s*)?(?:(?:static|inline|constexpr|const)\s+)*
                          [\w:]+(?:\s*<[^;{}()]*>)?(?:\s*const)?[\s*&]+/x;
            if ($line =~ /^\s*(?:template\s*<.*>\s*)?$type(\w+)\s*\(/) {
                $functions{$1} = 1 unless $keyword{$1};
            } elsif ($line =~ /^\s*$type(\w+)\s*(?:=|\{|\[|;)/) {
                $variables{$1} = 1 unless $keyword{$1};
            }
        }
        my $opens_unnamed = $line =~ /\bnamespace\s*\{/;
        for my $c (split //, $line) {
            if ($c eq '{') {
                if ($opens_unnamed) { push @opened_at, $depth; $opens_unnamed = 0; }
                $depth++;
            } elsif ($c eq '}') {
                $depth--;
                pop @opened_at if @opened_at && $depth == $opened_at[-1];
            }
        }
    }
    return (\%functions, \%variables);
}

# Whether the code calls a function of that name unqualified: not a member (after ".", "->" or
# "::") and not a declaration (after a type).
my %before_call = map { $_ => 1 }
  qw(return else co_return co_yield throw case new delete not and or);
sub calls {
    my ($code, $name) = @_;
    while ($code =~ /(\S*?)(\w*)(\s*)\Q$name\E\s*\(/g) {
        my ($punct, $word) = ($1, $2);
        next if $word eq '' && $punct =~ /(?:\.|->|::|\w)$/;
        next if $word ne '' && !$before_call{$word} && $punct !~ /[.:>]$/;
        next if $word ne '' && $punct =~ /(?:\.|->|::)$/;
        return 1;
    }
    return 0;
}

my $status = 0;
for my $list (@ARGV) {
    open my $in, '<', $list or die "check-unity-names: $list: $!\n";
    chomp(my @files = grep { /\S/ } <$in>);
    close $in;
    my (%code, %functions, %variables);
    for my $f (@files) {
        open my $src, '<', $f or die "check-unity-names: $f: $!\n";
        local $/;
        $code{$f} = code_of(<$src>);
        close $src;
        ($functions{$f}, $variables{$f}) = unnamed_names($code{$f});
    }
    for my $f (@files) {
        for my $g (@files) {
            next if $g eq $f;
            for my $name (sort keys %{ $functions{$f} }) {
                next unless calls($code{$g}, $name);
                print "$f: the function \"$name\" of its unnamed namespace is also called in $g\n";
                $status = 1;
            }
            for my $name (sort keys %{ $variables{$f} }) {
                next if $variables{$g}{$name};
                next unless $code{$g} =~ /(?<![\w.>:])\Q$name\E\b/;
                # A local of that name hides the other file's.
                next if $code{$g} =~ /[\w>&*]\s+\Q$name\E\s*(?:=|\{|;|\[|:(?!:)|\))/;
                print "$f: \"$name\" of its unnamed namespace is also spelt in $g\n";
                $status = 1;
            }
        }
    }
}
exit $status;
